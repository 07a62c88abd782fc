// The planner: each shot run by the rules on a copy of the game, chosen by what the board promises.
#include "ShotPlan.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "core/Game.h"

namespace kerovan::testing {

namespace {

// RunShot waits for this before it ends a shot, and Promise rejects a board where it does not
// hold.
bool Settled(const GameState& s) {
  return s.ShotFlying == 0 && s.MatchFound == 0 && s.FlashPending == 0 && s.CollapsePending == 0;
}

// Panels in each column in play.
std::vector<int> Heights(const GameState& s) {
  std::vector<int> heights;
  for (int col = 0; col < s.LiveColumns; ++col) {
    int h = 0;
    // A negative Kind is an empty cell; the comparison adds 1 for each panel.
    for (int row = 0; row < PlayRows; ++row) h += s.Cells[row][col].Kind >= 0;
    heights.push_back(h);
  }
  return heights;
}

// How promising a board is for emptying a column soon, and how far from overflowing.
double Promise(const Shot& shot) {
  // The values lie in tiers: -1e9 for a lost or unsettled board, 1e6 for a shot that played
  // ShiftCue, and between them the score below, which is never above zero. PlanColumnRemoval's
  // -1e8 limits rely on that gap.
  if (shot.after.GameIsOver == 1 || !Settled(shot.after)) return -1e9;
  if (shot.Played(Cue::ShiftCue)) return 1e6;
  std::vector<int> h = Heights(shot.after);
  int total = 0;
  for (int v : h) total += v * v;
  const int lowest = *std::min_element(h.begin(), h.end());
  const int highest = *std::max_element(h.begin(), h.end());
  // Squares make tall columns cost more. Heights 3, 1, 4 give -100 - 26 = -126; heights 6, 1, 4
  // give -100 - 1000 - 53 = -1153. At least one column must be in play, or there is no lowest to
  // read.
  return -100.0 * lowest - (highest >= 6 ? 1000.0 : 0.0) - total;
}

}  // namespace

GameState DealAt(int64_t clockSeconds) {
  struct ClockShell : CueNotingShell {
    int64_t seconds = 0;
    int64_t ClockSeconds() override { return seconds; }
  } shell;
  // Set before the game is built, so each clock reading during the start gets this same second.
  shell.seconds = clockSeconds;
  NullPainter painter;
  Game game(shell, painter);
  game.CreateMainWindow();
  game.FrameTick();
  game.KeyDown(Key::Enter);
  game.FrameTick();
  return game.State();
}

std::vector<uint16_t> KeysToAim(const GameState& s, int column) {
  const int target = CannonXFor(column);
  // One key per CellStep: a target three steps to the right gives three Rights, and none are sent
  // when the cannon is already there.
  return std::vector<uint16_t>(static_cast<size_t>(std::abs(target - s.CannonX) / CellStep),
                               target > s.CannonX ? Key::Right : Key::Left);
}

Shot RunShot(const GameState& from, int column) {
  CueNotingShell shell;
  NullPainter painter;
  Game game(shell, painter);
  // The shot is played on a copy, so `from` stays as it was and can be tried with other columns.
  game.State() = from;
  Shot shot;
  shot.column = column;
  shot.aim = KeysToAim(from, column);
  for (uint16_t key : shot.aim) game.KeyDown(key);
  game.FrameTick();
  game.KeyDown(Key::Space);
  // Ends after three settled ticks in a row, at game over or after 400 frames; an unsettled tick
  // restarts the count.
  for (int quiet = 0; quiet < 3 && shot.frames < 400 && game.State().GameIsOver == 0;) {
    shell.frame = ++shot.frames;
    game.FrameTick();
    quiet = Settled(game.State()) ? quiet + 1 : 0;
  }
  shot.after = game.State();
  shot.cues = shell.played;
  shot.pausedMs = shell.pausedMs;
  return shot;
}

// Picks shot by shot, looking one shot ahead. The plan ends with the shot that plays ShiftCue; it
// is empty if none does within `limit` or every choice loses.
std::vector<Shot> PlanColumnRemoval(const GameState& start, int limit) {
  std::vector<Shot> plan;
  GameState s = start;
  while (static_cast<int>(plan.size()) < limit) {
    std::optional<Shot> best;
    double bestValue = -1e18;
    for (int first = 0; first < PlayColumns; ++first) {
      Shot one = RunShot(s, first);
      double value = Promise(one);
      if (value > -1e8 && !one.Played(Cue::ShiftCue)) {
        double next = -1e9;
        for (int second = 0; second < PlayColumns; ++second) {
          next = std::max(next, Promise(RunShot(one.after, second)));
        }
        // The 1 taken off makes a removal now (1000000) beat one on the next shot (999999).
        value = std::max(value, next - 1);
      }
      if (value > bestValue) {
        bestValue = value;
        best = one;
      }
    }
    if (!best || bestValue < -1e8) return {};
    plan.push_back(*best);
    if (best->Played(Cue::ShiftCue)) return plan;
    s = best->after;
  }
  return {};
}

std::vector<Shot> PlanFirstMatch(const GameState& start, int most) {
  std::vector<Shot> best;
  for (int column = 0; column < PlayColumns; ++column) {
    Shot one = RunShot(start, column);
    if (one.after.GameIsOver == 1) continue;
    if (one.after.Score > start.Score) return {one};
    // A plan through this column takes at least two shots, so once a two-shot plan is known only a
    // later column that scores at once can beat it.
    if (most > 1 && (best.empty() || best.size() > 2)) {
      std::vector<Shot> rest = PlanFirstMatch(one.after, most - 1);
      if (!rest.empty() && (best.empty() || rest.size() + 1 < best.size())) {
        rest.insert(rest.begin(), one);
        best = std::move(rest);
      }
    }
  }
  return best;
}

}  // namespace kerovan::testing
