// What SDL does not say about an X desktop: the keyboard's repeat pace, and whether a window
// manager runs at all (without one, nobody carries out a request for the full screen).
#pragma once

#include <SDL.h>

#include <chrono>

namespace kerovan::platform {

struct RepeatPace {
  std::chrono::milliseconds delay{660};  // the X server's own defaults
  std::chrono::milliseconds interval{40};
};

// Read from the X server of `window`; where it cannot be read (Wayland), the defaults above.
RepeatPace KeyboardRepeatPace(SDL_Window* window);

// On an X display without a window manager, moves and resizes `window` to `area` (screen
// coordinates) itself and returns true; otherwise leaves it to the window manager.
bool PlaceWhereUnmanaged(SDL_Window* window, const SDL_Rect& area);

}  // namespace kerovan::platform
