// Where the installed game keeps its sound files, as the build's install folders give it
// (dist/InstallLayout.cmake), and whether it looks in the folder it is started in first.
#pragma once

namespace kerovan::app {

// The installed data folder relative to the installed program's folder, or absolute.
extern const char* const DataFolderFromProgram;

// Whether each sound file is looked for in the folder the game is started in before the installed
// data folder.
extern const bool SoundsFromStartFolder;

}  // namespace kerovan::app
