// The entry: the game (application, main window, dialog, recorder, message loop), or, with
// --watch FILE or --watch-best, a recording played in the window.

#include "app/Start.h"

int main(int argc, char** argv) { return kerovan::app::RunCommandLine(argc, argv); }
