// SDL key codes to the rules' key codes: every key of the key table has its keyboard key, and keys
// the game does not use never reach the rules.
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

}  // namespace
}  // namespace kerovan::app
