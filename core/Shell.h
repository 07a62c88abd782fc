// Every effect the rules have outside the game state, as one narrow interface: the clock, the
// sound cues, the blocking pause, the high-score store, the two timers, the game-over dialog and
// the main window. (Drawing goes to the Painter.) The application carries the effects out; tests
// and the replay tool record them. The rules call it in exactly the order the game needs.
#pragma once

#include <cstdint>

#include "core/Cues.h"

namespace kerovan {

// What the player answered in the game-over dialog: "again", "end", or its close box.
enum class DialogAnswer : int32_t { Again, End, Closed };

class Shell {
 public:
  virtual ~Shell() = default;

  // Calendar time in whole seconds since 1970, for seeding the generator.
  virtual int64_t ClockSeconds() = 0;

  // Sound players. A player that is not open ignores its commands.
  virtual void OpenPlayers() = 0;
  virtual void Play(Cue cue) = 0;
  virtual void Stop(Cue cue) = 0;
  virtual void Rewind(Cue cue) = 0;

  // Blocks the game's thread; the window keeps showing the last presented frame.
  virtual void Pause(int32_t milliseconds) = 0;

  // The high-score store. A read that finds no usable value returns the default; a failed write
  // is reported by the shell itself, and the game goes on.
  virtual int32_t ReadHighScore(int32_t defaultValue) = 0;
  virtual void WriteHighScore(int32_t value) = 0;

  virtual void SetTimers(bool frameTimer, bool countdownTimer) = 0;
  virtual DialogAnswer ShowGameOverDialog() = 0;
  virtual void CloseMainWindow() = 0;
};

}  // namespace kerovan
