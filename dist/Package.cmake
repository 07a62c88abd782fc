# The Debian package: `cmake --build BUILD --target package`, in a build configured with
# -DKEROVAN_GAMES_LAYOUT=ON, makes kerovan_VERSION-1_ARCH.deb in BUILD with CPack (as
# tools/package-check.sh does, with Debian's build flags). Its dependencies come from
# dpkg-shlibdeps and the fonts and the soundfont the game opens; DebianFiles.cmake adds the
# copyright and changelog files Debian wants and compresses the manual page.
set(KEROVAN_PACKAGE_MAINTAINER "Kerovan developers <kerovan@example.org>" CACHE STRING
    "The .deb's maintainer, with an address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kerovan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${KEROVAN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KEROVAN_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the stage and the dialog are drawn with, and a General MIDI soundfont for the music.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
action puzzle game: fire panels and match their pictures
Kerovan is a single-player action puzzle game in one desktop window. A cannon
fires picture panels up into thirteen columns; two, three or four equal
panels standing together in one of seven shapes flash, vanish and score. A
column that runs empty leaves the board for a bonus. A panel that reaches the
top row, or a shot fired under an empty column, ends the game.

It is played with the keyboard or a gamepad, pauses when another window takes
the focus, can put a colour mark on every panel for players who tell some
colours apart with difficulty, and records every run so that it can be
watched again.]])

# What DebianFiles.cmake needs from here.
set(CPACK_KEROVAN_SOURCE ${PROJECT_SOURCE_DIR})
set(CPACK_KEROVAN_GAMES_LAYOUT ${KEROVAN_GAMES_LAYOUT})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/DebianFiles.cmake)
include(CPack)
