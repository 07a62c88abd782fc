// Planning with the rules: which columns to fire into, from a known deal, so that a match, or a
// match and a column removal, follow; every shot is run by the real rules on a copy of the game.
// The planning runs while a test's game is waiting, so it is built optimised with the helpers.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "core/Cues.h"
#include "core/GameState.h"
#include "core/Layout.h"
#include "core/SilentShell.h"

namespace kerovan::testing {

// The rules' outside, silent: it notes each cue with the frame it was played in, and the pauses.
class CueNotingShell : public SilentShell {
 public:
  struct Played {
    Cue cue;
    int frame;     // frames since the fire key
    int pausedMs;  // pauses before it since the fire key
  };
  std::vector<Played> played;
  int frame = 0;
  int pausedMs = 0;

  void Play(Cue cue) override { played.push_back({cue, frame, pausedMs}); }
  void Pause(int32_t milliseconds) override { pausedMs += milliseconds; }
};

// The game just started by Enter at `clockSeconds`, as the rules leave it after its first frame.
GameState DealAt(int64_t clockSeconds);

// The keys that move the cannon over `column`; the shot follows the cannon at the next frame.
std::vector<uint16_t> KeysToAim(const GameState& s, int column);

// The frame timer's period in milliseconds.
constexpr double FrameMs = std::chrono::duration<double, std::milli>(FrameTickPeriod).count();

// One shot: its keys, then frames until the board has settled (nothing flying, no match pending,
// and a scan after the last change).
struct Shot {
  int column = 0;
  std::vector<uint16_t> aim;  // then one frame, then the fire key
  GameState after;
  std::vector<CueNotingShell::Played> cues;
  int frames = 0;
  int pausedMs = 0;

  bool Played(Cue cue) const { return When(cue) >= 0; }
  // When the rules first play `cue` after the fire key, in milliseconds; -1 if never.
  double When(Cue cue) const {
    for (const CueNotingShell::Played& p : cues) {
      if (p.cue == cue) return p.frame * FrameMs + p.pausedMs;
    }
    return -1;
  }
  double Milliseconds() const { return frames * FrameMs + pausedMs; }
};

// The shot into `column` from `from`, run by the rules until the board has settled.
Shot RunShot(const GameState& from, int column);

// Shots, chosen with two shots' look-ahead, until one removes a column; empty when none does
// within `limit` shots.
std::vector<Shot> PlanColumnRemoval(const GameState& start, int limit);

// The fewest shots, at most `most`, after which the score has risen; empty when there are none.
std::vector<Shot> PlanFirstMatch(const GameState& start, int most);

}  // namespace kerovan::testing
