// The recording of a run: every input the rules took, as replay script lines in the order they took
// them, so that kerovan-replay, given the lines, ends in the same state with the same scores and
// the same saved high score. A value the rules read while they take an input (the clock at a deal,
// the dialog's answer, the high-score store) comes before that input's line, as a script must give
// it; a run of frame ticks, or of countdown ticks, is counted on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/GameState.h"
#include "core/Script.h"
#include "core/Shell.h"

namespace kerovan::replay {

class Recording {
 public:
  // Begins with the version line.
  Recording();

  // Inputs, each once the rules have taken it.
  void KeyDown(uint16_t key);
  void FrameTick();
  void CountdownTick();

  // Values, as the rules read them. The first read of the store (at start-up) gives the store
  // line; a later one gives a line only when the store holds something else than the rules wrote
  // last (a write that failed, another program's write).
  void HighScoreRead(int32_t value);
  void ClockRead(int64_t seconds);
  // The run plays the daily deal of the day starting at `dayStart` (UTC midnight): the daily line,
  // and the recording becomes of the daily format's version. Before the run's first deal.
  void Daily(int64_t dayStart);
  // The version the recording's first line must give (it is written as version 1 until Daily).
  int64_t Version() const { return version_; }
  // The game-over dialog's answer; `state` is the rules' state as the dialog was shown: the game's
  // final score, and the high score the rules have just written.
  void DialogAnswered(DialogAnswer answer, const GameState& state);

  // The run has ended as a run should: the end line.
  void End();

  // The lines completed since the last call, a run of ticks counted so far included.
  std::string TakeText();
  // The best score of the run's games that reached their game over, if any did.
  std::optional<int32_t> BestScore() const { return best_; }
  // How many games have reached their game over and been answered: the number of the game just
  // answered, counted from 1.
  int32_t GamesAnswered() const { return gamesAnswered_; }

 private:
  void Add(const Step& step);
  void Count(Op op, int64_t most);
  void EndCount();

  std::string text_;
  Op countOp_ = Op::Tick;
  int64_t count_ = 0;
  std::optional<int32_t> store_;  // what the store holds for kerovan-replay at this point
  std::optional<int64_t> clock_;  // the clock the lines have given last
  std::optional<int32_t> best_;
  int32_t gamesAnswered_ = 0;
  int64_t version_ = FormatVersion;
};

}  // namespace kerovan::replay
