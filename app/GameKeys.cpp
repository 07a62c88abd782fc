// The keyboard's keys of the game: SDL's key codes (layout-dependent, like the old virtual keys)
// onto the rules' key table.
#include "app/GameKeys.h"

#include <SDL_keycode.h>

#include <array>

#include "core/Keys.h"

namespace kerovan::app {

namespace {
struct KeyboardKey {
  SDL_Keycode sdl;
  uint16_t code;
};

constexpr std::array<KeyboardKey, 10> KeyboardKeys = {{
    {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter},
    {SDLK_ESCAPE, Key::Esc},
    {SDLK_SPACE, Key::Space},
    {SDLK_UP, Key::Up},
    {SDLK_x, Key::X},
    {SDLK_LEFT, Key::Left},
    {SDLK_z, Key::Z},
    {SDLK_RIGHT, Key::Right},
    {SDLK_c, Key::C},
}};
}  // namespace

std::optional<uint16_t> GameKeyOf(int32_t sdlKeycode) {
  for (const KeyboardKey& key : KeyboardKeys) {
    if (key.sdl == sdlKeycode) return key.code;
  }
  return std::nullopt;
}

}  // namespace kerovan::app
