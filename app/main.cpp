// The entry: the application object titled "Kerovan", the main window and its start-up, the hidden
// game-over dialog, then the message loop until the main window is closed.

#include "app/Start.h"

int main() { return kerovan::app::RunKerovan(); }
