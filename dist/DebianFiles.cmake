# Run by CPack on the staged tree before it makes the .deb (CPACK_PRE_BUILD_SCRIPTS): what Debian
# wants of a package beside what the install puts down. The licence becomes the copyright file in
# Debian's machine-readable format, NEWS.md's releases a Debian changelog, and that and the manual
# page are compressed with gzip -9n (no name or time in them, so the same files give the same
# bytes); the program loses the sections Debian's strip removes.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT CPACK_KEROVAN_GAMES_LAYOUT OR NOT EXISTS "${root}/games/kerovan")
  message(FATAL_ERROR "The .deb is made in Debian's games layout: configure the build with "
                      "-DKEROVAN_GAMES_LAYOUT=ON")
endif()
set(doc "${root}/share/doc/kerovan")

function(gzip file)
  execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The licence's copyright line, its terms (the MIT licence, which Debian calls Expat) and what it
# says it covers.
file(READ "${CPACK_KEROVAN_SOURCE}/LICENSE" licence)
set(mit "Copyright \\(c\\) ([^\n]+)\n+(Permission is hereby granted.*SOFTWARE\\.)\n(.*)$")
if(NOT licence MATCHES "${mit}")
  message(FATAL_ERROR "LICENSE is not the MIT licence that DebianFiles.cmake turns into Debian's "
                      "copyright file")
endif()
set(holder "${CMAKE_MATCH_1}")
set(terms "${CMAKE_MATCH_2}")
string(STRIP "${CMAKE_MATCH_3}" covered)
# A field's further lines start with a space, and an empty one is a dot.
function(continued text out)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
continued("${terms}" terms)
continued("${covered}" covered)
file(WRITE "${doc}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Kerovan\n"
  "Source: ${CPACK_DEBIAN_PACKAGE_HOMEPAGE}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  " ${terms}\n"
  "Comment: ${covered}\n")
file(REMOVE "${doc}/LICENSE")

# A changelog entry for each release, dated by its notes.
include("${CPACK_KEROVAN_SOURCE}/dist/ReleaseNotes.cmake")
kerovan_release_notes("${CPACK_KEROVAN_SOURCE}/NEWS.md" NEWS)
set(changelog "")
foreach(version IN LISTS NEWS_VERSIONS)
  execute_process(COMMAND date -u -R -d "${NEWS_${version}_DATE}" OUTPUT_VARIABLE date
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT changelog STREQUAL "")
    string(APPEND changelog "\n")
  endif()
  string(APPEND changelog
    "kerovan (${version}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium\n\n"
    "  * Kerovan ${version}, packaged by its build (CPack); the release notes are\n"
    "    /usr/share/doc/kerovan/NEWS.md.\n\n"
    " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
endforeach()
file(WRITE "${doc}/changelog.Debian" "${changelog}")
gzip("${doc}/changelog.Debian")
gzip("${root}/share/man/man6/kerovan.6")

# CPack strips the program; the compiler's notes go as well, as Debian's own packaging strips them.
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded
                        "${root}/games/kerovan" COMMAND_ERROR_IS_FATAL ANY)
