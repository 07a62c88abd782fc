// The main window in this process: a held key's auto-repeated presses reach the rules like the
// first press, and the close box ends the program at once during a game, without the exit
// command's cue and without saving.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "InProcess.h"
#include "app/MainWindow.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;

// The main window with its cues and high-score writes noted on their way out.
class ListeningWindow : public app::MainWindow {
 public:
  using MainWindow::MainWindow;
  void Play(Cue cue) override {
    played.push_back(cue);
    MainWindow::Play(cue);
  }
  void WriteHighScore(int32_t value) override {
    saves.push_back(value);
    MainWindow::WriteHighScore(value);
  }
  std::vector<Cue> played;
  std::vector<int32_t> saves;
};

class MainWindowTest : public InProcessTest {
 protected:
  // A game started with Enter; the rules' timers then stand still, so that only keys change the
  // state.
  void StartGame(app::MainWindow& main) {
    main.Create();
    main.Show();
    PushKey(main.WindowId(), SDLK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return main.State().Playing == 1; }, 5s)) << "no game started";
    main.SetTimers(false, false);
    RunFor(100ms);
  }
};

struct HeldKey {
  const char* name;
  SDL_Keycode key;
  uint16_t code;
};

// The window system repeats a held key as presses marked as repeats; each is one more press for
// the rules: the cannon moves on, the cannon fires again.
TEST_F(MainWindowTest, AHeldKeysRepeatsReachTheRules) {
  app::MainWindow main(app_, *audio_, pause_, app::HighScoreFile(), app::SettingsFile());
  StartGame(main);
  for (const HeldKey& held :
       {HeldKey{"Left", SDLK_LEFT, Key::Left}, HeldKey{"Space", SDLK_SPACE, Key::Space}}) {
    SCOPED_TRACE(held.name);
    GameState expected = main.State();
    for (int press = 0; press < 4; ++press) {
      PushKey(main.WindowId(), held.key, press > 0);
      expected = AfterKey(expected, held.code);
    }
    PushKeyUp(main.WindowId(), held.key);
    EXPECT_TRUE(RunUntil([&] { return main.State() == expected; }, 3s))
        << "the first press and three repeats are not four presses: deck index "
        << main.State().DeckIndex << ", cannon " << main.State().CannonX << " instead of "
        << expected.DeckIndex << ", " << expected.CannonX;
  }
}

TEST_F(MainWindowTest, TheCloseBoxDuringAGameEndsAtOnceWithoutCueOrSave) {
  ListeningWindow main(app_, *audio_, pause_, app::HighScoreFile(), app::SettingsFile());
  StartGame(main);
  PushKey(main.WindowId(), SDLK_SPACE);
  ASSERT_TRUE(RunUntil([&] { return main.State().ShotFlying == 1; }, 3s));
  main.played.clear();

  PushCloseBox(main.WindowId());
  EXPECT_TRUE(RunUntil([&] { return app_.Terminated(); }, 5s)) << "the program goes on";
  EXPECT_EQ(std::count(main.played.begin(), main.played.end(), Cue::ClickCue), 0)
      << "the close box played the exit command's cue";
  EXPECT_TRUE(main.played.empty());
  EXPECT_TRUE(main.saves.empty()) << "the close box saved the high score";
  EXPECT_FALSE(std::filesystem::exists(app::HighScoreFile().Path()));
}

}  // namespace
}  // namespace kerovan::testing
