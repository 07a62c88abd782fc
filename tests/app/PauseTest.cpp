// The pause in the real window: P during a game shows the frame it stood at, dimmed under "PAUSE",
// and holds it (no frame, no countdown, no key that reaches the rules), P again goes on from
// there; F2 marks the paused panels at once; P means nothing on the title screen; Esc still ends
// the program. Another program taking the focus, or the window being minimised, pauses too, and
// coming back does not resume.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "EndToEnd.h"
#include "view/WindowOverlay.h"

namespace kerovan::testing {
namespace {

using Seconds = std::chrono::duration<double>;

class Pause : public EndToEnd {
 protected:
  // Whether the window shows the stage of `game` dimmed under the word, with the options' hint.
  bool ShowsPaused(const ScreenWindow& main, Replay& game, std::chrono::milliseconds timeout) {
    overlay_.ShowHint(true);
    SDL_Surface* paused = overlay_.Picture(game.Stage(), WholeStage, true);
    return WaitFor([&] { return SameAsStage(Client(main), paused, WholeStage); }, timeout);
  }
  // A game started with Enter, shown once its deal has settled.
  std::unique_ptr<Replay> SettledGame(const ScreenWindow& main) {
    std::unique_ptr<Replay> game = StartGame(main, 0);
    if (game == nullptr) return nullptr;
    game->Ticks(200);
    if (WaitForStage(main, {game.get()}) != 0) return nullptr;
    return game;
  }

  view::WindowOverlay overlay_;
};

TEST_F(Pause, PHoldsTheGameWhereItStandsAndGoesOnFromThere) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_TRUE(WaitForTitle(main, *title)) << "no title screen";
  // P means nothing here: the Enter after it starts a game, shown undimmed.
  x_.Keys({"p"});
  const auto entered = std::chrono::steady_clock::now();
  std::unique_ptr<Replay> game = SettledGame(main);
  ASSERT_NE(game, nullptr) << "P paused the title, or Enter did not show the rules' deal";
  const Seconds idle = std::chrono::steady_clock::now() - entered;
  x_.Keys({"p"});
  ASSERT_TRUE(ShowsPaused(main, *game, 5s)) << "P did not show the frame dimmed under PAUSE";

  // Three seconds on, with keys of the rules pressed meanwhile, nothing has moved: F2 then puts
  // the marks on the paused panels at once, on the settled board as its next frame shows it.
  x_.Keys({"Left", "space", "x", "Return", "Right", "Right"});
  std::this_thread::sleep_for(3s);
  x_.Keys({"F2"});
  game->Painter()->SetColourMarks(true);
  game->Ticks(1);
  EXPECT_TRUE(ShowsPaused(main, *game, 5s))
      << "the game moved on while paused, or F2 did not mark the paused panels";

  // Resumed, the game stands where it stood: the keys did nothing.
  x_.Keys({"p"});
  const auto resumed = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "P did not go on from the paused frame";

  // The countdown goes on from where it stood: the cannon fires by itself 12 to 13 seconds of
  // play after the deal (the countdown's second runs on from the title screen), the pause not
  // counted. Had the countdown run on through the pause, it would fire 3 seconds sooner.
  game->Seconds(13);
  game->Ticks(200);
  ASSERT_EQ(WaitForStage(main, {game.get()}, WholeStage, 20s), 0)
      << "the countdown's shot did not land as the rules say";
  const Seconds fired = std::chrono::steady_clock::now() - resumed;
  std::printf(
      "the countdown fired %.2f s after the resume, after %.2f s of play before the pause\n",
      fired.count(), idle.count());
  EXPECT_GE(fired.count() + idle.count(), 11.5) << "the countdown ran on while paused";
  EXPECT_LE(fired.count() + idle.count(), 15.0);

  // Esc still ends the program while paused.
  x_.Keys({"p"});
  ASSERT_TRUE(ShowsPaused(main, *game, 5s));
  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 0) << run.ErrorOutput();
}

TEST_F(Pause, AnotherProgramTakingTheFocusOrMinimisingPausesAndComingBackDoesNotResume) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> game = SettledGame(main);
  ASSERT_NE(game, nullptr) << "Enter did not show the rules' deal";
  const unsigned long other = x_.OpenOtherWindow(0, 0, 100, 100);

  struct Case {
    const char* what;
    std::function<void()> leave;
    bool seenMeanwhile;  // the window stays on the screen
    std::function<void()> comeBack;
  };
  const Case cases[] = {
      {"the focus went to another program", [&] { x_.Focus(other); }, true,
       [&] { x_.Focus(main.id); }},
      {"the window was minimised", [&] { x_.Minimise(main.id); }, false,
       [&] {
         x_.Restore(main.id);
         x_.Focus(main.id);
       }},
  };
  for (const Case& c : cases) {
    c.leave();
    if (c.seenMeanwhile) {
      EXPECT_TRUE(ShowsPaused(main, *game, 5s)) << c.what << ": no pause";
    }
    std::this_thread::sleep_for(500ms);
    c.comeBack();
    EXPECT_TRUE(ShowsPaused(main, *game, 5s)) << c.what << ": not paused on coming back";
    // Had coming back resumed the game, the P after it would pause it again.
    std::this_thread::sleep_for(1s);
    x_.Keys({"p"});
    EXPECT_EQ(WaitForStage(main, {game.get()}), 0)
        << c.what << ": coming back resumed the game, or P did not resume";
  }
  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 0) << run.ErrorOutput();
}

}  // namespace
}  // namespace kerovan::testing
