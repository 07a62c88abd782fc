# Run at install time: fills the desktop entry and the manual page with the folders of this
# installation, so that `cmake --install --prefix` chosen then is the one they name.
# Given: KEROVAN_PROGRAM_DIR and KEROVAN_DATA_DIR (the program's and the sound files' folders,
# relative to the prefix or absolute), KEROVAN_DATA_FROM_PROGRAM (the sound folder as the program
# finds it), KEROVAN_SOUNDS_FROM_START_FOLDER, KEROVAN_APP_ID, PROJECT_VERSION, KEROVAN_DIST_SOURCE
# and KEROVAN_DIST_BINARY (the folders to read and write), KEROVAN_DESKTOP_TEMPLATE (the desktop
# entry's template with its translations).

function(kerovan_installed_path dir out)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

kerovan_installed_path("${KEROVAN_PROGRAM_DIR}" program_folder)
kerovan_installed_path("${KEROVAN_DATA_DIR}" sound_folder)
set(program "${program_folder}/kerovan")

# A desktop entry's string values escape the backslash; Exec quotes the program and, inside the
# quotes, escapes the characters a shell would treat specially, and doubles a field code's '%'.
string(REPLACE "\\" "\\\\" KEROVAN_TRY_EXEC "${program}")
string(REPLACE "\\" "\\\\" KEROVAN_SOUND_FOLDER "${sound_folder}")
string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${program}")
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
set(KEROVAN_EXEC "\"${exec}\"")
configure_file("${KEROVAN_DESKTOP_TEMPLATE}"
               "${KEROVAN_DIST_BINARY}/${KEROVAN_APP_ID}.desktop" @ONLY)

# In roff a backslash is written \e and a hyphen in a path \-.
function(kerovan_roff text out)
  string(REPLACE "\\" "\\e" roff "${text}")
  string(REPLACE "-" "\\-" roff "${roff}")
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()
kerovan_roff("${sound_folder}" ROFF_SOUND_FOLDER)
kerovan_roff("${KEROVAN_DATA_FROM_PROGRAM}" from_program)
# Where the game looks for a sound file, as the build chose.
if(KEROVAN_SOUNDS_FROM_START_FOLDER)
  string(CONCAT ROFF_SOUND_LOOKUP "It opens each sound file from the folder it is started in and, "
         "where that folder does not hold\nthe file, from its installed sound folder")
  set(ROFF_SOUND_MISSING
      "a sound file is in neither the current folder nor the installed sound folder")
else()
  set(ROFF_SOUND_LOOKUP "It opens each sound file from its installed sound folder")
  set(ROFF_SOUND_MISSING "a sound file is not in the installed sound folder")
endif()
string(APPEND ROFF_SOUND_LOOKUP "\n.IR \"${ROFF_SOUND_FOLDER}\" ,\n")
if(IS_ABSOLUTE "${KEROVAN_DATA_FROM_PROGRAM}")
  string(APPEND ROFF_SOUND_LOOKUP "a fixed folder.")
else()
  string(APPEND ROFF_SOUND_LOOKUP "which it finds from its own place\n"
         ".RI ( <bindir>/${from_program} ),\n"
         "so it can be started from any folder, also when the installation has been moved.")
endif()
configure_file("${KEROVAN_DIST_SOURCE}/kerovan.6.in" "${KEROVAN_DIST_BINARY}/kerovan.6" @ONLY)
