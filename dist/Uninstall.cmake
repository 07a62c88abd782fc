# cmake -P Uninstall.cmake MANIFEST, with DESTDIR as at the install: removes every file that the
# install listed in MANIFEST put down, and the game's own folders that are left empty by that.
# Shared folders (applications, icons, man6) stay.
set(manifest "${CMAKE_ARGV3}")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "cannot uninstall: there is no install manifest \"${manifest}\"; "
                      "run cmake --install in this build folder first")
endif()
file(STRINGS "${manifest}" files)
foreach(file IN LISTS files)
  # The manifest names the files without the staging folder of a DESTDIR install.
  set(file "$ENV{DESTDIR}${file}")
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}")
      message(FATAL_ERROR "cannot remove \"${file}\"")
    endif()
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  get_filename_component(name "${folder}" NAME)
  file(GLOB left "${folder}/*")
  if(name STREQUAL "kerovan" AND IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
