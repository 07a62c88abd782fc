// The install layout's facts, given by the build as KEROVAN_DATA_FROM_PROGRAM,
// KEROVAN_LOCALE_FROM_PROGRAM and KEROVAN_SOUNDS_FROM_START_FOLDER. Compiled on its own, so that a
// program built for another layout brings its own copy of this file.
#include "app/InstallLayout.h"

namespace kerovan::app {

const char* const DataFolderFromProgram = KEROVAN_DATA_FROM_PROGRAM;
const char* const LocaleFolderFromProgram = KEROVAN_LOCALE_FROM_PROGRAM;
const bool SoundsFromStartFolder = KEROVAN_SOUNDS_FROM_START_FOLDER;

}  // namespace kerovan::app
