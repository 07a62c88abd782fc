// SDL key codes to the old virtual-key numbering: every key of the routing table, and keys that
// must not reach the rules as one of those codes.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include "app/KeyCodes.h"

namespace kerovan::app {
namespace {

TEST(VirtualKeyOf, MapsEveryKeyOfTheRoutingTable) {
  struct Case {
    SDL_Keycode sdl;
    uint16_t code;
  };
  for (Case c : {Case{SDLK_RETURN, 13}, Case{SDLK_KP_ENTER, 13}, Case{SDLK_ESCAPE, 27},
                 Case{SDLK_SPACE, 32}, Case{SDLK_LEFT, 37}, Case{SDLK_UP, 38}, Case{SDLK_RIGHT, 39},
                 Case{SDLK_c, 67}, Case{SDLK_x, 88}, Case{SDLK_z, 90}, Case{SDLK_a, 65},
                 Case{SDLK_0, 48}, Case{SDLK_9, 57}, Case{SDLK_DOWN, 40}}) {
    EXPECT_EQ(VirtualKeyOf(c.sdl), c.code) << SDL_GetKeyName(c.sdl);
  }
}

TEST(VirtualKeyOf, LeavesOtherKeysOut) {
  for (SDL_Keycode key : {SDLK_F1, SDLK_LSHIFT, SDLK_KP_4, SDLK_KP_8, SDLK_PERIOD, SDLK_DELETE}) {
    EXPECT_EQ(VirtualKeyOf(key), std::nullopt) << SDL_GetKeyName(key);
  }
}

}  // namespace
}  // namespace kerovan::app
