// The keyboard's repeat pace as the desktop has it set: the wait before a held key repeats and the
// interval between repeats.
#pragma once

#include <chrono>

struct SDL_Window;

namespace kerovan::platform {

struct RepeatPace {
  std::chrono::milliseconds delay{660};  // the X server's own defaults
  std::chrono::milliseconds interval{40};
};

// Read from the X server of `window`; where it cannot be read (Wayland), the defaults above.
RepeatPace KeyboardRepeatPace(SDL_Window* window);

}  // namespace kerovan::platform
