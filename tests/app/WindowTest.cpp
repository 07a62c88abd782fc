// The main window on a large screen: the stage one to one at the window's own size, twice its size
// and sharp on the full screen (F11) and when maximised, centred between black bars, a game drawn
// at that scale, F11 again restoring the window's size and place, and the next start coming back
// on the full screen where the last one was left.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <thread>

#include "EndToEnd.h"
#include "GameRun.h"
#include "Oracle.h"
#include "XServer.h"
#include "core/Layout.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;

constexpr int ScreenWidth = 2560, ScreenHeight = 1600;
// Twice the stage, centred on the screen.
constexpr int TwiceLeft = (ScreenWidth - 2 * StageWidth) / 2;
constexpr int TwiceTop = (ScreenHeight - 2 * StageHeight) / 2;

class Window : public ::testing::Test {
 protected:
  std::optional<ScreenWindow> Main() {
    for (const ScreenWindow& w : x_.Windows("Kerovan")) {
      if (w.viewable) return w;
    }
    return std::nullopt;
  }
  bool MainAt(int x, int y, int width, int height) {
    std::optional<ScreenWindow> w = Main();
    return w && w->x == x && w->y == y && w->width == width && w->height == height;
  }
  Picture Screen() { return x_.Grab(0, 0, ScreenWidth, ScreenHeight); }

  XServer x_{ScreenWidth, ScreenHeight};
};

TEST_F(Window, OneToOneThenTwiceOnTheFullScreenAndBackThenMaximised) {
  GameRun run(x_.DisplayName());
  run.Start();
  const int left = (ScreenWidth - StageWidth) / 2, top = (ScreenHeight - StageHeight) / 2;
  ASSERT_TRUE(WaitFor([&] { return MainAt(left, top, StageWidth, StageHeight); }, 30s))
      << "no centred 1017 x 753 window";
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  auto oneToOne = [&] {
    Picture client = x_.Grab(left, top, StageWidth, StageHeight);
    return ShowsScaled(client, title->Stage(), 1, 0, 0, TitleHint());
  };
  EXPECT_TRUE(WaitFor(oneToOne, 10s)) << "the title is not shown one to one";

  x_.Keys({"F11"});
  ASSERT_TRUE(WaitFor([&] { return MainAt(0, 0, ScreenWidth, ScreenHeight); }, 10s))
      << "F11 did not fill the screen";
  EXPECT_TRUE(WaitFor(
      [&] { return ShowsScaled(Screen(), title->Stage(), 2, TwiceLeft, TwiceTop, TitleHint()); },
      10s))
      << "the full screen does not show the title twice its size, sharp and centred";

  // A game at this scale: its first frame, drawn again only where it changed from the title.
  int64_t first = std::time(nullptr);
  x_.Keys({"Return"});
  auto games = StartedGames(first, first + 5, 0);  // the key read a few seconds late at most
  EXPECT_TRUE(WaitFor(
      [&] {
        Picture screen = Screen();
        for (auto& game : games) {
          if (ShowsScaled(screen, game->Stage(), 2, TwiceLeft, TwiceTop)) return true;
        }
        return false;
      },
      10s))
      << "a new game's first frame is not shown at twice its size";

  x_.Keys({"F11"});
  EXPECT_TRUE(WaitFor([&] { return MainAt(left, top, StageWidth, StageHeight); }, 10s))
      << "F11 again did not restore the window's size and place";

  // What a window manager does to maximise the window on this screen.
  x_.Resize(Main()->id, ScreenWidth, ScreenHeight);
  ASSERT_TRUE(WaitFor([&] { return MainAt(0, 0, ScreenWidth, ScreenHeight); }, 10s));
  EXPECT_TRUE(WaitFor(
      [&] {
        Picture screen = Screen();
        // The bars stay black; the cannon row at the bottom shows whatever the game has drawn.
        for (int y = 0; y < ScreenHeight; ++y) {
          for (int x = 0; x < ScreenWidth; ++x) {
            bool inside = x >= TwiceLeft && x < TwiceLeft + 2 * StageWidth && y >= TwiceTop &&
                          y < TwiceTop + 2 * StageHeight;
            if (!inside && screen.At(x, y) != 0) return false;
            // Sharp: each block of four is one colour.
            if (inside && ((x - TwiceLeft) % 2 == 1 || (y - TwiceTop) % 2 == 1) &&
                screen.At(x, y) != screen.At(x - (x - TwiceLeft) % 2, y - (y - TwiceTop) % 2)) {
              return false;
            }
          }
        }
        return true;
      },
      10s))
      << "the maximised window does not show the stage twice its size, sharp and centred";

  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
}

// The full screen is a setting: the next start comes back on it, and F11 there brings the window.
TEST_F(Window, TheNextStartComesBackOnTheFullScreen) {
  const int left = (ScreenWidth - StageWidth) / 2, top = (ScreenHeight - StageHeight) / 2;
  auto windowed = [&] { return MainAt(left, top, StageWidth, StageHeight); };
  auto fullScreen = [&] { return MainAt(0, 0, ScreenWidth, ScreenHeight); };
  GameRun first(x_.DisplayName());
  first.Start();
  ASSERT_TRUE(WaitFor(windowed, 30s)) << "no centred 1017 x 753 window";
  x_.Keys({"F11"});
  ASSERT_TRUE(WaitFor(fullScreen, 10s)) << "F11 did not fill the screen";
  auto stored = [&](const std::string& value) {
    return WaitFor(
        [&] { return ReadText(first.SettingsFile()) == "[Display]\nFullScreen=" + value + "\n"; },
        5s);
  };
  EXPECT_TRUE(stored("true"));
  x_.Keys({"Escape"});
  ASSERT_EQ(first.WaitForExit(15s), 0) << first.ErrorOutput();

  GameRun second(x_.DisplayName());
  second.SetEnvironment("XDG_CONFIG_HOME", first.ConfigHome().Path().string());
  second.Start();
  ASSERT_TRUE(WaitFor(fullScreen, 30s)) << "the next start is not on the full screen";
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  EXPECT_TRUE(WaitFor(
      [&] { return ShowsScaled(Screen(), title->Stage(), 2, TwiceLeft, TwiceTop, TitleHint()); },
      10s))
      << "the title is not shown twice its size";
  x_.Keys({"F11"});
  EXPECT_TRUE(WaitFor(windowed, 10s)) << "F11 did not bring the centred window";
  EXPECT_TRUE(stored("false"));
  x_.Keys({"Escape"});
  EXPECT_EQ(second.WaitForExit(15s), 0) << second.ErrorOutput();
}

}  // namespace
}  // namespace kerovan::testing
