// The program's window icon: the game's icon design drawn at the size a window's icon has.
#pragma once

struct SDL_Surface;

namespace kerovan::app {

constexpr int WindowIconSize = 32;

// A new WindowIconSize x WindowIconSize surface the caller frees, or nullptr when SDL cannot make
// one.
SDL_Surface* MakeIcon();

}  // namespace kerovan::app
