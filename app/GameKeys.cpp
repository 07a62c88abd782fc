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

struct KeyboardWindowKey {
  SDL_Keycode sdl;
  WindowKey key;
};

constexpr std::array<KeyboardWindowKey, 10> KeyboardWindowKeys = {{
    {SDLK_F11, WindowKey::FullScreen},
    {SDLK_F2, WindowKey::ColourMarks},
    {SDLK_p, WindowKey::Pause},
    {SDLK_m, WindowKey::Mute},
    {SDLK_MINUS, WindowKey::VolumeDown},
    {SDLK_KP_MINUS, WindowKey::VolumeDown},
    {SDLK_PLUS, WindowKey::VolumeUp},
    {SDLK_EQUALS, WindowKey::VolumeUp},
    {SDLK_KP_PLUS, WindowKey::VolumeUp},
    {SDLK_PAUSE, WindowKey::Pause},
}};
}  // namespace

std::optional<uint16_t> GameKeyOf(int32_t sdlKeycode) {
  for (const KeyboardKey& key : KeyboardKeys) {
    if (key.sdl == sdlKeycode) return key.code;
  }
  return std::nullopt;
}

std::optional<WindowKey> WindowKeyOf(int32_t sdlKeycode) {
  for (const KeyboardWindowKey& key : KeyboardWindowKeys) {
    if (key.sdl == sdlKeycode) return key.key;
  }
  return std::nullopt;
}

}  // namespace kerovan::app
