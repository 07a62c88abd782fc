// SDL key codes to the rules' key codes: every key of the key table has its keyboard key, and keys
// the game does not use never reach the rules. The window's own keys, the volume keys by symbol.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include "app/GameKeys.h"
#include "core/Keys.h"

namespace kerovan::app {
namespace {

TEST(GameKeyOf, MapsTheKeyboardOntoEveryKeyOfTheTable) {
  struct Case {
    SDL_Keycode sdl;
    uint16_t code;
  };
  const Case cases[] = {{SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},
                        {SDLK_LEFT, 37},   {SDLK_UP, 38},       {SDLK_RIGHT, 39},  {SDLK_c, 67},
                        {SDLK_x, 88},      {SDLK_z, 90}};
  for (const Case& c : cases) EXPECT_EQ(GameKeyOf(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
  for (const KeyEntry& key : KeyTable) {
    bool reached = false;
    for (const Case& c : cases) reached = reached || c.code == key.code;
    EXPECT_TRUE(reached) << "no keyboard key gives " << key.name;
  }
}

TEST(GameKeyOf, LeavesOtherKeysOut) {
  for (SDL_Keycode key : {SDLK_F1, SDLK_F11, SDLK_LSHIFT, SDLK_KP_4, SDLK_KP_8, SDLK_PERIOD,
                          SDLK_DELETE, SDLK_a, SDLK_0, SDLK_DOWN, SDLK_TAB}) {
    EXPECT_EQ(GameKeyOf(key), std::nullopt) << SDL_GetKeyName(key);
  }
}

TEST(WindowKeyOf, FindsTheWindowsKeysAndNoKeyOfTheRules) {
  struct Case {
    SDL_Keycode sdl;
    std::optional<WindowKey> key;
  };
  const Case cases[] = {
      {SDLK_F11, WindowKey::FullScreen},
      {SDLK_F2, WindowKey::ColourMarks},
      {SDLK_p, WindowKey::Pause},
      {SDLK_PAUSE, WindowKey::Pause},
      {SDLK_m, WindowKey::Mute},
      {SDLK_MINUS, WindowKey::VolumeDown},
      {SDLK_KP_MINUS, WindowKey::VolumeDown},
      {SDLK_PLUS, WindowKey::VolumeUp},
      {SDLK_EQUALS, WindowKey::VolumeUp},
      {SDLK_KP_PLUS, WindowKey::VolumeUp},
      {SDLK_UNDERSCORE, std::nullopt},
      {SDLK_KP_EQUALS, std::nullopt},
      {SDLK_F1, std::nullopt},
      {SDLK_o, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WindowKeyOf(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
  for (SDL_Keycode sdl = 0; sdl < 128; ++sdl) {
    EXPECT_FALSE(GameKeyOf(sdl) && WindowKeyOf(sdl)) << SDL_GetKeyName(sdl) << " is both";
  }
}

}  // namespace
}  // namespace kerovan::app
