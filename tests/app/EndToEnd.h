// The fixture of the end-to-end tests: the real program's windows on a private X server, found by
// their sizes, grabbed, and compared with the frames of the replay tool's runner; a game started
// with Enter and played into its game over.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "GameRun.h"
#include "Oracle.h"
#include "ShotPlan.h"
#include "XServer.h"
#include "core/Layout.h"
#include "view/WindowOverlay.h"

namespace kerovan::testing {

using namespace std::chrono_literals;

// The main window's client area at its first size: the stage, one to one.
inline constexpr int ClientWidth = StageWidth, ClientHeight = StageHeight;
inline constexpr int DialogWidth = 261, DialogHeight = 108;
inline constexpr SDL_Rect WholeStage{0, 0, ClientWidth, ClientHeight};
// Right of the board and above the cannon: only the labels and the two numbers are drawn here.
inline constexpr SDL_Rect HudRegion{864, 100, ClientWidth - 864, 540};

// Where the window draws the options' hint over the title screen (stage coordinates).
inline SDL_Rect TitleHint() { return view::WindowOverlay().HintArea(); }

inline int CountLines(const std::string& text, const std::string& part) {
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(part) != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

class EndToEnd : public ::testing::Test {
 protected:
  // The shown window of the program with this client size.
  std::optional<ScreenWindow> Shown(int width, int height) {
    for (const ScreenWindow& w : x_.Windows("Kerovan")) {
      if (w.viewable && w.width == width && w.height == height) return w;
    }
    return std::nullopt;
  }
  // A shown error box: a window of the program that is neither the main window nor the dialog.
  std::optional<ScreenWindow> ErrorBox() {
    for (const ScreenWindow& w : x_.Windows("Kerovan")) {
      bool known = (w.width == ClientWidth && w.height == ClientHeight) ||
                   (w.width == DialogWidth && w.height == DialogHeight);
      if (w.viewable && !known) return w;
    }
    return std::nullopt;
  }
  ScreenWindow MainWindow() {
    EXPECT_TRUE(WaitFor([&] { return Shown(ClientWidth, ClientHeight).has_value(); }, 30s));
    return Shown(ClientWidth, ClientHeight).value_or(ScreenWindow{});
  }
  Picture Client(const ScreenWindow& main) {
    return x_.Grab(main.x, main.y, ClientWidth, ClientHeight);
  }
  // Waits until the window shows one of the replays' stages within `region`, outside `masked`;
  // its index, or -1.
  int WaitForStage(const ScreenWindow& main, const std::vector<Replay*>& replays,
                   SDL_Rect region = WholeStage, std::chrono::milliseconds timeout = 30s,
                   SDL_Rect masked = {}) {
    int found = -1;
    WaitFor(
        [&] {
          Picture picture = Client(main);
          for (size_t i = 0; i < replays.size() && found < 0; ++i) {
            if (SameAsStage(picture, replays[i]->Stage(), region, 1, masked)) {
              found = static_cast<int>(i);
            }
          }
          return found >= 0;
        },
        timeout);
    return found;
  }
  // Waits until the window shows the title screen of `title`: the whole stage but the options'
  // hint, which the window draws over it.
  bool WaitForTitle(const ScreenWindow& main, Replay& title) {
    return WaitForStage(main, {&title}, WholeStage, 30s, TitleHint()) == 0;
  }
  // Starts a game with Enter and returns the replay whose deal the window shows: that of the
  // clock's second when the key is read, which a busy machine does a few seconds late.
  std::unique_ptr<Replay> StartGame(const ScreenWindow& main, int32_t highScore,
                                    bool colourMarks = false) {
    return StartGameBy(main, highScore, colourMarks, [&] { x_.Keys({"Return"}); });
  }
  // The same, the game started by `start` (a click on the title).
  std::unique_ptr<Replay> StartGameBy(const ScreenWindow& main, int32_t highScore, bool colourMarks,
                                      const std::function<void()>& start) {
    int64_t first = std::time(nullptr);
    start();
    auto games = StartedGames(first, first + 5, highScore);
    std::vector<Replay*> candidates;
    for (auto& g : games) {
      if (colourMarks) ShowColourMarks(*g, true);
      candidates.push_back(g.get());
    }
    int index = WaitForStage(main, candidates);
    if (index < 0) return nullptr;
    return std::move(games[static_cast<size_t>(index)]);
  }
  // The game's frames from now on with the colour marks on or off, once its board has settled.
  static void ShowColourMarks(Replay& game, bool on) {
    game.Painter()->SetColourMarks(on);
    game.Ticks(200);
  }
  // Fires into the same column (with X, which the dialog ignores) until the dialog or an error
  // box is shown.
  void FireUntilGameOver() {
    for (int shot = 0; shot < 150; ++shot) {
      if (Shown(DialogWidth, DialogHeight) || ErrorBox()) return;
      x_.Keys({"x"});
      std::this_thread::sleep_for(250ms);
    }
  }
  // Aims and fires the planned shots, each given time to land.
  void PlayShots(const std::vector<Shot>& plan) {
    for (const Shot& shot : plan) {
      std::vector<std::string> aim;
      for (const uint16_t key : shot.aim) aim.push_back(key == Key::Left ? "Left" : "Right");
      if (!aim.empty()) x_.Keys(aim);
      std::this_thread::sleep_for(100ms);
      x_.Keys({"space"});
      std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(shot.Milliseconds())) +
                                  250ms);
    }
  }
  // Enter in a second whose deal lets one shot or two score, and those shots (or three, should
  // the key be read a second late): the shots played, none when the game did not start or its
  // deal lets no shot score (a failure of the test).
  std::vector<Shot> PlayAScoringGame(const ScreenWindow& main) {
    int64_t second = std::time(nullptr) + 1;
    while (PlanFirstMatch(DealAt(second), 2).empty()) ++second;
    std::this_thread::sleep_until(std::chrono::system_clock::from_time_t(second) + 200ms);
    std::unique_ptr<Replay> game = StartGame(main, 0);
    if (game == nullptr) {
      ADD_FAILURE() << "Enter did not show a new game's first frame";
      return {};
    }
    const std::vector<Shot> plan = PlanFirstMatch(game->State(), 3);
    if (plan.empty()) ADD_FAILURE() << "the deal shown lets no shot score";
    PlayShots(plan);
    return plan;
  }
  // The dialog's "focused" look: the outer black frame of a button.
  bool ButtonFocused(const ScreenWindow& dialog, int buttonLeft) {
    Picture top = x_.Grab(dialog.x + buttonLeft + 10, dialog.y + 64, 100, 1);
    return std::all_of(top.pixels.begin(), top.pixels.end(), [](uint32_t p) { return p == 0; });
  }

  XServer x_;
};

}  // namespace kerovan::testing
