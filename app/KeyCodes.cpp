// Key codes: SDL's (layout-dependent, like the old virtual keys) to the old numbering.
#include "app/KeyCodes.h"

#include <SDL_keycode.h>

namespace kerovan::app {

// Maps letters and digits by their offset within a contiguous range, and the other supported keys
// through a switch; the rest give no value.
std::optional<uint16_t> VirtualKeyOf(int32_t sdlKeycode) {
  // SDL numbers letters by their lower-case characters: SDLK_c is two past SDLK_a and gives 'C',
  // 67.
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
    return static_cast<uint16_t>('A' + (sdlKeycode - SDLK_a));
  }
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
    return static_cast<uint16_t>('0' + (sdlKeycode - SDLK_0));
  }
  switch (sdlKeycode) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    // Both Enter keys share one code.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_SPACE:
      return 32;
    case SDLK_LEFT:
      return 37;
    case SDLK_UP:
      return 38;
    case SDLK_RIGHT:
      return 39;
    case SDLK_DOWN:
      return 40;
    default:
      return std::nullopt;
  }
}

}  // namespace kerovan::app
