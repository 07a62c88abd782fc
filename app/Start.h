// Start-up and the run of the whole program, shared by the entry and the speed harness.
#pragma once

#include <functional>

namespace kerovan::app {

class MainWindow;

// Runs the program; 0 when the player ends it, 1 when the start fails (no display, a missing
// face, the title music's player not open). `started` is called once the main window is shown.
int RunKerovan(const std::function<void(MainWindow&)>& started = {});

}  // namespace kerovan::app
