// The main window in this process: a held key's auto-repeated presses reach the rules like the
// first press; the close box ends the program at once during a game, without the exit command's
// cue and without saving; the game's pause, set from outside the window, holds the game and
// shows over it; the mouse in the options and the name entry; the pointer hiding; and the score
// table from S chooses a row with the keys and watches it with Enter or a click on it, and Esc
// closes it without reaching the rules.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "InProcess.h"
#include "app/GameShell.h"
#include "app/MainWindow.h"
#include "app/PlayerControls.h"
#include "view/OptionsPicture.h"
#include "view/ScoresPicture.h"
#include "view/WindowOverlay.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;

// The game's shell with its cues and high-score writes noted on their way out.
class ListeningShell : public app::GameShell {
 public:
  using GameShell::GameShell;
  void Play(Cue cue) override {
    played.push_back(cue);
    GameShell::Play(cue);
  }
  void WriteHighScore(int32_t value) override {
    saves.push_back(value);
    GameShell::WriteHighScore(value);
  }
  std::vector<Cue> played;
  std::vector<int32_t> saves;
};

class MainWindowTest : public InProcessTest {
 protected:
  // A game started with Enter; the rules' timers then stand still, so that only keys change the
  // state.
  void StartGame(app::MainWindow& main, app::GameShell& shell) {
    main.Create();
    main.Show();
    PushKey(main.WindowId(), SDLK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return main.State().Playing == 1; }, 5s)) << "no game started";
    shell.SetTimers(false, false);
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
  app::GameShell shell(app_, *audio_, pause_, app::HighScoreFile());
  app::MainWindow main(app_, *audio_, shell, pause_, app::SettingsFile());
  StartGame(main, shell);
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
  ListeningShell shell(app_, *audio_, pause_, app::HighScoreFile());
  app::MainWindow main(app_, *audio_, shell, pause_, app::SettingsFile());
  StartGame(main, shell);
  PushKey(main.WindowId(), SDLK_SPACE);
  ASSERT_TRUE(RunUntil([&] { return main.State().ShotFlying == 1; }, 3s));
  shell.played.clear();

  PushCloseBox(main.WindowId());
  EXPECT_TRUE(RunUntil([&] { return app_.Terminated(); }, 5s)) << "the program goes on";
  EXPECT_EQ(std::count(shell.played.begin(), shell.played.end(), Cue::ClickCue), 0)
      << "the close box played the exit command's cue";
  EXPECT_TRUE(shell.played.empty());
  EXPECT_TRUE(shell.saves.empty()) << "the close box saved the high score";
  EXPECT_FALSE(std::filesystem::exists(app::HighScoreFile().Path()));
}

// The pixels of a picture of the stage's size, row after row.
std::vector<uint32_t> Pixels(SDL_Surface* picture) {
  std::vector<uint32_t> pixels(static_cast<size_t>(StageWidth) * StageHeight);
  if (picture == nullptr || picture->w != StageWidth || picture->h != StageHeight) return {};
  for (int y = 0; y < StageHeight; ++y) {
    std::memcpy(&pixels[static_cast<size_t>(y) * StageWidth],
                static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch,
                StageWidth * sizeof(uint32_t));
  }
  return pixels;
}

// What the window shows, at its first size (one to one).
std::vector<uint32_t> Shown(const app::MainWindow& main) {
  return Pixels(SDL_GetWindowSurface(main.Window()));
}

// The pause is the one object's: set from outside the window (as the sound device or the focus
// could), the window shows the game dimmed under the word, the rules' timers stand still, and
// after the resume the countdown goes on.
TEST_F(MainWindowTest, TheGamesPauseSetFromOutsideHoldsTheGameAndShowsOverIt) {
  constexpr SDL_Rect WholeStage{0, 0, StageWidth, StageHeight};
  app::GameShell shell(app_, *audio_, pause_, app::HighScoreFile());
  app::MainWindow main(app_, *audio_, shell, pause_, app::SettingsFile());
  main.Create();
  main.Show();
  PushKey(main.WindowId(), SDLK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return main.State().Playing == 1; }, 5s)) << "no game started";
  RunFor(200ms);

  pause_.Set(true);
  view::WindowOverlay overlay;
  auto pausePicture = [&] { return Pixels(overlay.Picture(main.Stage(), WholeStage, true)); };
  EXPECT_TRUE(RunUntil([&] { return Shown(main) == pausePicture(); }, 3s))
      << "the window does not show the pause";
  const GameState held = main.State();
  const std::vector<uint32_t> unmarked = Shown(main);
  RunFor(1200ms);  // longer than a countdown second
  // F2 marks the paused panels at once: the loop ran all along.
  PushKey(main.WindowId(), SDLK_F2);
  EXPECT_TRUE(RunUntil([&] { return Shown(main) != unmarked; }, 3s))
      << "F2 did not mark the paused panels";
  EXPECT_EQ(Shown(main), pausePicture()) << "the marked panels are not shown under the pause";
  EXPECT_TRUE(main.State() == held) << "the game moved on while paused";

  pause_.Set(false);
  EXPECT_TRUE(RunUntil([&] { return main.State().IdleCount != held.IdleCount; }, 2s))
      << "the countdown did not go on after the resume";
  EXPECT_TRUE(RunUntil([&] { return Shown(main) == Pixels(main.Stage()); }, 3s))
      << "the pause still shows after the resume";
}

// A point of the window (one to one with the stage) on `cell` of the options' line `line`.
SDL_Point PointOnOptions(const view::OptionsView& view, int line, int cell) {
  for (int y = 0; y < StageHeight; ++y) {
    for (int x = 0; x < StageWidth; ++x) {
      const std::optional<view::OptionsPlace> place = view::OptionsPlaceAt(view, {x, y});
      if (place && place->line == line && place->cell == cell) return {x + 10, y + 10};
    }
  }
  ADD_FAILURE() << "no point on line " << line << ", cell " << cell;
  return {};
}

// In the options a left click chooses the setting under it, a click while a cell waits cancels
// the wait without binding, the wheel steps the chosen value and the right button closes them. In
// the name entry the wheel steps the last letter, the left button adds one, the right one erases
// and the middle one accepts.
TEST_F(MainWindowTest, TheMouseInTheOptionsAndTheNameEntry) {
  WindowWithOptions window(*this);
  app::MainWindow& main = window.main;
  app::GameShell& shell = window.shell;
  main.Show();
  const std::string file = config_.File("kerovan/kerovan.ini");
  view::OptionsView view;
  view.lines.assign(15, {"", {"", "", "", "", ""}});
  for (int line = 10; line < 14; ++line) view.lines[static_cast<size_t>(line)].cells = {""};
  constexpr int Fire = 2, Volume = 10, Mute = 11;
  PushKey(main.WindowId(), SDLK_o);
  const SDL_Point mute = PointOnOptions(view, Mute, 0);
  PushClick(main.WindowId(), SDL_BUTTON_LEFT, mute.x, mute.y);
  EXPECT_TRUE(RunUntil([&] { return ReadText(file) == "[Sound]\nMute=true\n"; }, 3s))
      << ReadText(file);
  const SDL_Point fire = PointOnOptions(view, Fire, 0);
  PushClick(main.WindowId(), SDL_BUTTON_LEFT, fire.x, fire.y);  // waits for a key
  PushClick(main.WindowId(), SDL_BUTTON_LEFT, fire.x, fire.y);  // cancels
  const SDL_Point volume = PointOnOptions(view, Volume, 0);
  PushClick(main.WindowId(), SDL_BUTTON_LEFT, volume.x, volume.y);
  PushWheel(main.WindowId(), false);
  EXPECT_TRUE(RunUntil([&] { return ReadText(file).find("Volume=9") != std::string::npos; }, 3s))
      << "the wheel did not turn the volume down, or a click bound a key: " << ReadText(file);
  PushClick(main.WindowId(), SDL_BUTTON_RIGHT, 0, 0);
  PushKey(main.WindowId(), SDLK_RETURN);  // a game starts only once the options are closed
  EXPECT_TRUE(RunUntil([&] { return main.State().Playing == 1; }, 3s))
      << "the right button did not close the options";
  EXPECT_EQ(window.controls.Current(), app::Bindings::Defaults()) << "a click was bound";

  shell.SetTimers(false, false);                            // as at a game over
  PushWheel(main.WindowId(), true);                         // Adb
  PushClick(main.WindowId(), SDL_BUTTON_LEFT, 500, 300);    // Adbb
  PushWheel(main.WindowId(), false);                        // Adba
  PushClick(main.WindowId(), SDL_BUTTON_LEFT, 500, 300);    // Adbaa
  PushClick(main.WindowId(), SDL_BUTTON_RIGHT, 500, 300);   // Adba
  PushClick(main.WindowId(), SDL_BUTTON_MIDDLE, 500, 300);  // accepted
  EXPECT_EQ(main.AskName(1000, "Ada"), "Adba");
}

// The pointer shows when it moves and hides at a key, and once it has been still for two seconds.
TEST_F(MainWindowTest, ThePointerHidesAtAKeyAndOnceStill) {
  app::GameShell shell(app_, *audio_, pause_, app::HighScoreFile());
  app::MainWindow main(app_, *audio_, shell, pause_, app::SettingsFile());
  main.Create();
  main.Show();
  const auto shown = [] { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; };
  PushMotion(main.WindowId(), 100, 100);
  EXPECT_TRUE(RunUntil(shown, 3s)) << "the pointer moved and stayed hidden";
  PushKey(main.WindowId(), SDLK_F5);
  EXPECT_TRUE(RunUntil([&] { return !shown(); }, 3s)) << "a key left the pointer shown";
  const platform::Clock::time_point moved = platform::Clock::now();
  PushMotion(main.WindowId(), 120, 100);
  EXPECT_TRUE(RunUntil(shown, 3s)) << "the pointer moved and stayed hidden";
  EXPECT_TRUE(RunUntil([&] { return !shown(); }, 5s)) << "the still pointer stayed shown";
  EXPECT_GE(platform::Clock::now() - moved, app::PointerIdleTime) << "it hid sooner";
}

TEST_F(MainWindowTest, TheTableFromSWatchesTheChosenOrClickedRowAndEscClosesIt) {
  ListeningShell shell(app_, *audio_, pause_, app::HighScoreFile());
  app::MainWindow main(app_, *audio_, shell, pause_, app::SettingsFile());
  const std::vector<view::ScoreRow> rows = {{900, "Ann", "2026-12-17 20:31", false},
                                            {700, "Bo", "2026-12-17 20:40", false},
                                            {500, "Cy", "2026-12-17 20:50", false}};
  int opened = 0;
  main.showScores = [&] {
    ++opened;
    main.OpenScoreTable("The best games", rows, "");
  };
  std::vector<size_t> watched;
  main.watchGame = [&](size_t row) {
    watched.push_back(row);
    return std::string("watching");
  };
  main.Create();
  main.Show();
  RunFor(200ms);
  const uint32_t id = main.WindowId();
  PushKey(id, SDLK_s);
  ASSERT_TRUE(RunUntil([&] { return main.ScoreTableOpen(); }, 3s)) << "S showed no table";
  // Down to the last row and past it, Up once: the middle row.
  for (SDL_Keycode key : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_RETURN}) PushKey(id, key);
  ASSERT_TRUE(RunUntil([&] { return !watched.empty(); }, 3s)) << "Enter watched nothing";
  EXPECT_EQ(watched, std::vector<size_t>{1});

  // A click on the first row's picture: the panel is centred over the stage.
  const view::ScoresPicture pictures;
  const view::ScoresView view{"The best games", rows, "", "x", 1, "watching"};
  const view::SurfacePtr table = pictures.Table(view);
  const SDL_Point corner{(StageWidth - table->w) / 2, (StageHeight - table->h) / 2};
  int firstRowY = 0;
  while (pictures.RowAt(view, {table->w / 2, firstRowY}) != 0U) ++firstRowY;
  PushClick(id, SDL_BUTTON_LEFT, corner.x + table->w / 2, corner.y + firstRowY + 2);
  ASSERT_TRUE(RunUntil([&] { return watched.size() == 2; }, 3s)) << "the click watched nothing";
  EXPECT_EQ(watched.back(), 0U);
  PushClick(id, SDL_BUTTON_LEFT, corner.x + 3, corner.y + 3);  // on the title, no row

  PushKey(id, SDLK_ESCAPE);
  ASSERT_TRUE(RunUntil([&] { return !main.ScoreTableOpen(); }, 3s)) << "Esc left the table up";
  // Esc went no further than the table: the title takes S again, and the program runs on.
  PushKey(id, SDLK_s);
  EXPECT_TRUE(RunUntil([&] { return opened == 2; }, 3s));
  EXPECT_FALSE(app_.Terminated()) << "Esc reached the rules";
  EXPECT_EQ(watched.size(), 2U) << "the click off the rows watched a game";
}

}  // namespace
}  // namespace kerovan::testing
