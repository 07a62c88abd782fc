// The stage is drawn again only where the steps changed, and the window is told where that was.
// Random games check that this always shows what drawing everything from scratch shows; a table of
// moments checks that the changed area stays as small as the change: nothing for a still frame.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Layout.h"
#include "core/SilentShell.h"
#include "view/StagePainter.h"
#include "view/Surface.h"

namespace kerovan::view {
namespace {

// Gives every step to both painters: the one read as the window reads it, and the reference.
class BothPainters final : public Painter {
 public:
  BothPainters(Painter& a, Painter& b) : a_(a), b_(b) {}
  void FillStage(Fill colour) override { a_.FillStage(colour), b_.FillStage(colour); }
  void DrawTitle() override { a_.DrawTitle(), b_.DrawTitle(); }
  void DrawCannon(const GameState& s) override { a_.DrawCannon(s), b_.DrawCannon(s); }
  void DrawShot(const GameState& s) override { a_.DrawShot(s), b_.DrawShot(s); }
  void DrawHud(const GameState& s) override { a_.DrawHud(s), b_.DrawHud(s); }
  void DrawBoard(const GameState& s) override { a_.DrawBoard(s), b_.DrawBoard(s); }
  void DrawCountdown(int32_t countdown) override {
    a_.DrawCountdown(countdown), b_.DrawCountdown(countdown);
  }

 private:
  Painter& a_;
  Painter& b_;
};

// The game-over dialog mostly answers "again", so that one run holds several games.
class RandomDialogShell final : public SilentShell {
 public:
  RandomDialogShell(int64_t clockSeconds, std::mt19937& random)
      : SilentShell(clockSeconds, 12300), random_(random) {}
  DialogAnswer ShowGameOverDialog() override {
    const int roll = std::uniform_int_distribution<int>(0, 9)(random_);
    return roll == 0 ? DialogAnswer::End : roll == 1 ? DialogAnswer::Closed : DialogAnswer::Again;
  }

 private:
  std::mt19937& random_;
};

// The picture a window holds that copies only the area it is told changed.
class WindowPicture {
 public:
  explicit WindowPicture(SDL_Surface* stage) { Show(stage, SDL_Rect{0, 0, stage->w, stage->h}); }
  void Show(SDL_Surface* stage, const SDL_Rect& area) {
    for (int y = area.y; y < area.y + area.h; ++y) {
      std::memcpy(&pixels_[static_cast<size_t>(y * StageWidth + area.x)],
                  PixelRow(stage, y) + area.x, static_cast<size_t>(area.w) * sizeof(uint32_t));
    }
  }
  const uint32_t* Row(int y) const { return &pixels_[static_cast<size_t>(y * StageWidth)]; }

 private:
  std::vector<uint32_t> pixels_ = std::vector<uint32_t>(StageWidth * StageHeight);
};

// The first row where `rowOf` differs from the stage, or -1.
int FirstDifferentRow(SDL_Surface* stage, const std::function<const uint32_t*(int)>& rowOf) {
  for (int y = 0; y < StageHeight; ++y) {
    if (std::memcmp(PixelRow(stage, y), rowOf(y), StageWidth * sizeof(uint32_t)) != 0) return y;
  }
  return -1;
}

// Moves the cannon under the first column whose bottom panel is the one in the cannon, and fires:
// a match, more often than random keys would make one.
std::vector<uint16_t> AimedFire(const GameState& s) {
  for (int32_t col = 0; col < s.LiveColumns; ++col) {
    if (s.Cells[0][col].Kind != s.Deck[s.DeckIndex]) continue;
    const int32_t target = RightColumnX - ShotInCannonDX - CellStep * col;
    std::vector<uint16_t> keys(static_cast<size_t>(std::abs(target - s.CannonX) / CellStep),
                               target > s.CannonX ? Key::Right : Key::Left);
    keys.push_back(Key::Space);
    return keys;
  }
  return {Key::Space};
}

// One random run: keys (every key of the game but Esc, and a key it ignores), frame ticks and
// countdown ticks in random order, each tick only while its timer is on.
class RandomRun {
 public:
  explicit RandomRun(uint32_t seed)
      : random_(seed), shell_(1700000000 + seed, random_), game_(shell_, both_) {
    game_.CreateMainWindow();
  }

  // Plays `steps` steps and checks the stage after every tick; stops at the first difference.
  // Busy stretches press keys between the ticks; quiet ones leave the countdown to run out.
  void Play(int steps) {
    WindowPicture window(incremental_.Stage());
    incremental_.TakeChangedArea();
    const std::array<uint16_t, 9> keys = {Key::Enter, Key::Left, Key::Right, Key::Z,      Key::C,
                                          Key::Space, Key::Up,   Key::X,     uint16_t{65}};
    std::uniform_int_distribution<int> roll(0, 99);
    std::uniform_int_distribution<size_t> anyKey(0, keys.size() - 1);
    bool quiet = false;
    for (step_ = 0; step_ < steps && game_.State().Closed == 0; ++step_) {
      if (roll(random_) < 2) quiet = !quiet;
      const int r = roll(random_);
      const GameState& s = game_.State();
      if (r < 60 && s.Timer1Enabled == 1) {
        seen.gamesOver += s.GameIsOver;
        game_.FrameTick();
        seen.flashes += s.FlashPending == 1 && s.MatchFound == 0;
        if (!Check(window, "a frame tick")) return;
      } else if ((r < 65 || (quiet && r >= 60)) && s.Timer2Enabled == 1) {
        game_.CountdownTick();
        seen.countdownShots += s.Countdown == 0;
        if (!Check(window, "a countdown tick")) return;
      } else if (quiet) {
        continue;
      } else if (r < 70) {
        for (uint16_t key : AimedFire(s)) game_.KeyDown(key);
      } else {
        game_.KeyDown(keys[anyKey(random_)]);
      }
    }
  }

  // What the run went through, to know that it drew the game's every sort of change.
  struct Seen {
    int flashes = 0;         // frames that marked a match
    int countdownShots = 0;  // countdown ticks that fired
    int gamesOver = 0;
  };
  Seen seen;

 private:
  bool Check(WindowPicture& window, const char* after) {
    const SDL_Rect changed = incremental_.TakeChangedArea();
    SDL_Surface* stage = incremental_.Stage();
    window.Show(stage, changed);
    scratch_.RedrawStage();
    SDL_Surface* expected = scratch_.Stage();
    const int stageRow =
        FirstDifferentRow(expected, [&](int y) -> const uint32_t* { return PixelRow(stage, y); });
    const int windowRow = FirstDifferentRow(expected, [&](int y) { return window.Row(y); });
    EXPECT_EQ(stageRow, -1) << "the stage differs from a full redraw after " << after << ", step "
                            << step_;
    EXPECT_EQ(windowRow, -1) << "the window differs from a full redraw after " << after << ", step "
                             << step_;
    return stageRow == -1 && windowRow == -1;
  }

  std::mt19937 random_;
  RandomDialogShell shell_;
  StagePainter incremental_;
  StagePainter scratch_;
  BothPainters both_{incremental_, scratch_};
  Game game_;
  int step_ = 0;
};

TEST(StageChanges, RandomGamesShowWhatAFullRedrawShows) {
  RandomRun::Seen seen;
  for (uint32_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomRun run(seed);
    run.Play(800);
    if (HasFailure()) return;
    seen.flashes += run.seen.flashes;
    seen.countdownShots += run.seen.countdownShots;
    seen.gamesOver += run.seen.gamesOver;
  }
  EXPECT_GT(seen.flashes, 0);
  EXPECT_GT(seen.countdownShots, 0);
  EXPECT_GT(seen.gamesOver, 0);
}

// A moment of a game and the tick after it: the area said to have changed must be non-empty and
// lie within `within` (worked out from the state before the tick), or be empty when that is.
struct ChangeCase {
  const char* name;
  std::function<void(Game&)> moment;
  std::function<void(Game&)> tick;
  std::function<SDL_Rect(const GameState&)> within;
};

void PlayingMoment(Game& game) {
  game.CreateMainWindow();
  game.FrameTick();
  game.KeyDown(Key::Enter);
  game.FrameTick();
}

SDL_Rect Nothing(const GameState&) { return SDL_Rect{}; }

// Right of the board, where the countdown's text goes.
SDL_Rect CountdownColumn(const GameState&) {
  return SDL_Rect{RightColumnX + TileWidth, 300, StageWidth - (RightColumnX + TileWidth), 100};
}

const ChangeCase ChangeCases[] = {
    {"a second title frame",
     [](Game& game) {
       game.CreateMainWindow();
       game.FrameTick();
     },
     [](Game& game) { game.FrameTick(); }, Nothing},
    {"a still playing frame", PlayingMoment, [](Game& game) { game.FrameTick(); }, Nothing},
    {"the cannon one step left", PlayingMoment,
     [](Game& game) {
       game.KeyDown(Key::Left);
       game.FrameTick();
     },
     [](const GameState& s) {
       const int top = CannonTop + ShotInCannonDY;
       return SDL_Rect{s.CannonX - CellStep, top, CellStep + 76, StageHeight - top};
     }},
    {"a shot in flight",
     [](Game& game) {
       PlayingMoment(game);
       game.KeyDown(Key::Space);
       game.FrameTick();
     },
     [](Game& game) { game.FrameTick(); },
     [](const GameState& s) {
       return SDL_Rect{s.ShotX, s.ShotY - s.ShotSpeed, TileWidth, TileHeight + s.ShotSpeed};
     }},
    {"the countdown's first digit",
     [](Game& game) {
       PlayingMoment(game);
       for (int tick = 0; tick < 7; ++tick) game.CountdownTick();
     },
     [](Game& game) { game.CountdownTick(); }, CountdownColumn},
    {"the frame after it",
     [](Game& game) {
       PlayingMoment(game);
       for (int tick = 0; tick < 8; ++tick) game.CountdownTick();
     },
     [](Game& game) { game.FrameTick(); }, CountdownColumn},
};

TEST(StageChanges, TheChangedAreaIsOnlyWhereTheTickChangedTheStage) {
  for (const ChangeCase& c : ChangeCases) {
    SCOPED_TRACE(c.name);
    SilentShell shell(1700000000, 12300);
    StagePainter painter;
    Game game(shell, painter);
    c.moment(game);
    painter.TakeChangedArea();
    const SDL_Rect within = c.within(game.State());
    c.tick(game);
    const SDL_Rect area = painter.TakeChangedArea();
    SDL_Rect both{};
    SDL_UnionRect(&area, &within, &both);
    EXPECT_EQ(SDL_RectEmpty(&area), SDL_RectEmpty(&within));
    EXPECT_TRUE(SDL_RectEquals(&both, &within))
        << "changed " << area.x << "," << area.y << " " << area.w << " x " << area.h;
  }
}

}  // namespace
}  // namespace kerovan::view
