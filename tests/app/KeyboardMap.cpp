// The unit tests look keys up as the window does, between symbols and places: SDL's keyboard map
// is set up (a US layout) only with a video driver, so the dummy one is started for the whole
// program.
#include <SDL.h>
#include <gtest/gtest.h>

namespace kerovan::testing {
namespace {

class KeyboardMap : public ::testing::Environment {
 public:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

[[maybe_unused]] ::testing::Environment* const TheKeyboardMap =
    ::testing::AddGlobalTestEnvironment(new KeyboardMap);

}  // namespace
}  // namespace kerovan::testing
