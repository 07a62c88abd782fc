// The keyboard's repeat pace from the X keyboard extension of the window's display.
#include "platform/KeyRepeat.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>

namespace kerovan::platform {

RepeatPace KeyboardRepeatPace(SDL_Window* window) {
  RepeatPace pace;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return pace;
  }
  unsigned delay = 0, interval = 0;
  if (XkbGetAutoRepeatRate(info.info.x11.display, XkbUseCoreKbd, &delay, &interval) && delay > 0 &&
      interval > 0) {
    pace.delay = std::chrono::milliseconds(delay);
    pace.interval = std::chrono::milliseconds(interval);
  }
  return pace;
}

}  // namespace kerovan::platform
