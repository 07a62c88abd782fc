// The old virtual-key numbering that the rules take, from SDL's key codes.
#pragma once

#include <cstdint>
#include <optional>

namespace kerovan::app {

// The virtual-key code of an SDL key code (SDL_Keycode), or nothing for a key without one here.
// Letters and digits map to their upper-case character codes, as the old numbering has them.
std::optional<uint16_t> VirtualKeyOf(int32_t sdlKeycode);

}  // namespace kerovan::app
