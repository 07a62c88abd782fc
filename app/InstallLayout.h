// Where the installed game keeps its sound files and its translations, as the build's install
// folders give them (dist/InstallLayout.cmake), and whether it looks for sounds in the folder it is
// started in first.
#pragma once

namespace kerovan::app {

// The installed data folder relative to the installed program's folder, or absolute.
extern const char* const DataFolderFromProgram;

// The installed translations' folder (LANGUAGE/LC_MESSAGES/kerovan.mo) relative to the installed
// program's folder, or absolute. The build puts them in the same place relative to the built
// program.
extern const char* const LocaleFolderFromProgram;

// Whether each sound file is looked for in the folder the game is started in before the installed
// data folder.
extern const bool SoundsFromStartFolder;

}  // namespace kerovan::app
