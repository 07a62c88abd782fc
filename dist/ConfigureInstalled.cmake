# Run at install time: fills the desktop entry and the manual page with the folders of this
# installation, so that `cmake --install --prefix` chosen then is the one they name.
# Given: KEROVAN_BINDIR, KEROVAN_DATADIR (relative to the prefix or absolute), KEROVAN_APP_ID,
# PROJECT_VERSION, KEROVAN_DIST_SOURCE and KEROVAN_DIST_BINARY (the folders to read and write).

function(kerovan_installed_path dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

kerovan_installed_path("${KEROVAN_BINDIR}" bindir)
kerovan_installed_path("${KEROVAN_DATADIR}" datadir)
set(program "${bindir}/kerovan")
set(sound_folder "${datadir}/kerovan")

# A desktop entry's string values escape the backslash; Exec quotes the program and, inside the
# quotes, escapes the characters a shell would treat specially, and doubles a field code's '%'.
string(REPLACE "\\" "\\\\" KEROVAN_TRY_EXEC "${program}")
string(REPLACE "\\" "\\\\" KEROVAN_SOUND_FOLDER "${sound_folder}")
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
set(KEROVAN_EXEC "\"${exec}\"")
configure_file("${KEROVAN_DIST_SOURCE}/kerovan.desktop.in"
               "${KEROVAN_DIST_BINARY}/${KEROVAN_APP_ID}.desktop" @ONLY)

# In roff a backslash is written \e and a hyphen in a path \-.
string(REPLACE "\\" "\\e" roff "${sound_folder}")
string(REPLACE "-" "\\-" ROFF_SOUND_FOLDER "${roff}")
configure_file("${KEROVAN_DIST_SOURCE}/kerovan.6.in" "${KEROVAN_DIST_BINARY}/kerovan.6" @ONLY)
