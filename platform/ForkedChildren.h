// Children forked by the game end with it. SDL shows its error box on X11 in a forked child that
// holds a copy of the game's X connection: a box left behind would keep the game's windows on the
// screen too, until someone clicked it away.
#pragma once

namespace kerovan::platform {

// From now on, a child that the main thread forks is killed when the process ends, however it
// ends (an exit, SIGTERM, SIGINT, SIGKILL). Forks by other threads are left as they are: the
// kernel would end their children with the forking thread, not with the process.
void EndForkedChildrenWithProcess();

}  // namespace kerovan::platform
