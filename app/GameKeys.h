// The keyboard's keys that the game reacts to, as the rules' key codes.
#pragma once

#include <cstdint>
#include <optional>

namespace kerovan::app {

// The rules' key code (see core/Keys.h) of an SDL key code (SDL_Keycode), or nothing for a key the
// game does not use. Letters follow the keyboard layout, as the player reads them on the keys.
std::optional<uint16_t> GameKeyOf(int32_t sdlKeycode);

}  // namespace kerovan::app
