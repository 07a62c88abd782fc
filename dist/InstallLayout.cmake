# Where an installation puts the game: the program, its data folder (the sound files), the
# desktop's files (the entry, the metainfo, the icons), the manual page and the documents. Each
# folder is relative to the install prefix, or absolute.
include(GNUInstallDirs)

# The name of the game's desktop entry, metainfo and icons.
set(KEROVAN_APP_ID io.github.kerovan.kerovan)

option(KEROVAN_GAMES_LAYOUT
       "Install as Debian's games: the program in games/, the sounds in share/games/kerovan" OFF)
option(KEROVAN_SOUNDS_FROM_START_FOLDER
       "Look for each sound file in the folder the game is started in before its data folder" ON)
set(KEROVAN_INSTALL_PROGRAM_DIR "" CACHE STRING
    "Where the program goes; empty: bin (games in the games layout)")
set(KEROVAN_INSTALL_DATA_DIR "" CACHE STRING
    "Where the sound files go; empty: share/kerovan (share/games/kerovan in the games layout)")
set(KEROVAN_INSTALL_DESKTOP_DIR "" CACHE STRING
    "Where applications/, metainfo/ and icons/ go; empty: share")

# kerovan_from_program(OUT PROGRAM FOLDER): FOLDER as the installed program finds it from its own
# folder PROGRAM: relative, so that a moved or staged installation finds it too; absolute only
# where an install folder is.
function(kerovan_from_program out program folder)
  if(IS_ABSOLUTE "${program}" OR IS_ABSOLUTE "${folder}")
    set(from_program "${folder}")
    if(NOT IS_ABSOLUTE "${folder}")
      set(from_program "${CMAKE_INSTALL_PREFIX}/${folder}")
    endif()
  else()
    file(RELATIVE_PATH from_program "/${program}" "/${folder}")
  endif()
  set(${out} "${from_program}" PARENT_SCOPE)
endfunction()

# kerovan_install_layout(OUT GAMES [CONFIGURED]): the folders of the plain layout (GAMES false) or
# of the games layout as OUT_PROGRAM, OUT_DATA, OUT_DESKTOP, OUT_MAN, OUT_DOC, and
# OUT_DATA_FROM_PROGRAM and OUT_LOCALE_FROM_PROGRAM: the data folder and the translations' folder
# (GNUInstallDirs' LOCALEDIR) as the installed program finds them from its own folder.
# With CONFIGURED the cache variables above replace the folders they name. OUT_NAME is plain or
# games, or custom where GNUInstallDirs' folders or those cache variables change the layout.
function(kerovan_install_layout out games)
  if(games)
    set(name games)
    set(program games)
    set(data ${CMAKE_INSTALL_DATAROOTDIR}/games/kerovan)
  else()
    set(name plain)
    set(program ${CMAKE_INSTALL_BINDIR})
    set(data ${CMAKE_INSTALL_DATADIR}/kerovan)
  endif()
  set(desktop ${CMAKE_INSTALL_DATAROOTDIR})
  set(gnu_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATAROOTDIR} ${CMAKE_INSTALL_DATADIR}
                  ${CMAKE_INSTALL_MANDIR})
  if(NOT gnu_folders STREQUAL "bin;share;share;share/man")
    set(name custom)
  endif()
  if("CONFIGURED" IN_LIST ARGN)
    foreach(folder PROGRAM DATA DESKTOP)
      if(NOT KEROVAN_INSTALL_${folder}_DIR STREQUAL "")
        string(TOLOWER ${folder} variable)
        set(${variable} "${KEROVAN_INSTALL_${folder}_DIR}")
        set(name custom)
      endif()
    endforeach()
  endif()
  kerovan_from_program(from_program "${program}" "${data}")
  kerovan_from_program(locale_from_program "${program}" "${CMAKE_INSTALL_LOCALEDIR}")
  set(${out}_NAME ${name} PARENT_SCOPE)
  set(${out}_PROGRAM "${program}" PARENT_SCOPE)
  set(${out}_DATA "${data}" PARENT_SCOPE)
  set(${out}_DESKTOP "${desktop}" PARENT_SCOPE)
  set(${out}_MAN "${CMAKE_INSTALL_MANDIR}" PARENT_SCOPE)
  set(${out}_DOC "${CMAKE_INSTALL_DATAROOTDIR}/doc/kerovan" PARENT_SCOPE)
  set(${out}_DATA_FROM_PROGRAM "${from_program}" PARENT_SCOPE)
  set(${out}_LOCALE "${CMAKE_INSTALL_LOCALEDIR}" PARENT_SCOPE)
  set(${out}_LOCALE_FROM_PROGRAM "${locale_from_program}" PARENT_SCOPE)
endfunction()

kerovan_install_layout(KEROVAN_LAYOUT "${KEROVAN_GAMES_LAYOUT}" CONFIGURED)
message(STATUS "Install layout: ${KEROVAN_LAYOUT_NAME} (the program in ${KEROVAN_LAYOUT_PROGRAM}, "
               "the sounds in ${KEROVAN_LAYOUT_DATA})")

# kerovan_layout_definitions(TARGET OUT): TARGET compiles app/InstallLayout.cpp for the layout OUT
# (as kerovan_install_layout gives it).
function(kerovan_layout_definitions target out)
  set(start_folder false)
  if(KEROVAN_SOUNDS_FROM_START_FOLDER)
    set(start_folder true)
  endif()
  target_compile_definitions(${target} PRIVATE
    KEROVAN_DATA_FROM_PROGRAM="${${out}_DATA_FROM_PROGRAM}"
    KEROVAN_LOCALE_FROM_PROGRAM="${${out}_LOCALE_FROM_PROGRAM}"
    KEROVAN_SOUNDS_FROM_START_FOLDER=${start_folder})
endfunction()
