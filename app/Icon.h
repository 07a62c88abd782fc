// The program's 32 x 32, 16-colour icon, drawn here.
#pragma once

struct SDL_Surface;

namespace kerovan::app {

// A new surface the caller frees, or nullptr when SDL cannot make one.
SDL_Surface* MakeIcon();

}  // namespace kerovan::app
