// The rules' outside as a replay script gives it: the clock, the high-score store and the
// game-over dialog's answers; and what the rules told the outside: the two timers and whether the
// main window is closed. The replay tool and the game's watch mode both take these values from
// here, so that a script plays the same in both.
#pragma once

#include <cstdint>
#include <optional>

#include "core/Script.h"
#include "core/Shell.h"

namespace kerovan::replay {

class ScriptedOutside {
 public:
  // Takes a script's `store`, `clock` or `answer` step; false for any other step.
  bool Apply(const Step& step) {
    switch (step.op) {
      case Op::Store:
        nextRead_ = static_cast<int32_t>(step.number);
        return true;
      case Op::Clock:
        clock_ = step.number;
        return true;
      case Op::Answer:
        answer_ = step.answer;
        return true;
      default:
        return false;
    }
  }

  void SetClock(int64_t seconds) { clock_ = seconds; }
  // What the store holds from now on, for a test's set-up.
  void SetStoredHighScore(std::optional<int32_t> value) { stored_ = value; }
  void SetNextAnswer(DialogAnswer answer) { answer_ = answer; }

  int64_t ClockSeconds() const { return clock_; }

  // A `store` line is what the rules find at their next read, even when they wrote the store in
  // between (the write did not reach it); otherwise the store keeps what they wrote last.
  int32_t ReadHighScore(int32_t defaultValue) {
    if (nextRead_) stored_ = nextRead_;
    nextRead_.reset();
    return stored_.value_or(defaultValue);
  }
  void WriteHighScore(int32_t value) {
    stored_ = value;
    saved_ = value;
  }
  // The value the rules saved last, if they saved one.
  std::optional<int32_t> SavedHighScore() const { return saved_; }

  // Each answer serves one showing; a dialog shown without one is answered "end".
  DialogAnswer TakeAnswer() {
    const DialogAnswer answer = answer_.value_or(DialogAnswer::End);
    answer_.reset();
    return answer;
  }

  void SetTimers(bool frameTimer, bool countdownTimer) {
    frameTimer_ = frameTimer;
    countdownTimer_ = countdownTimer;
  }
  void Close() { closed_ = true; }

  bool FrameTimerOn() const { return frameTimer_; }
  bool CountdownTimerOn() const { return countdownTimer_; }
  bool Closed() const { return closed_; }
  // No input reaches a closed window, and no tick comes from a timer that is off.
  bool TakesKeys() const { return !closed_; }
  bool TakesFrameTicks() const { return frameTimer_ && !closed_; }
  bool TakesCountdownTicks() const { return countdownTimer_ && !closed_; }

 private:
  int64_t clock_ = 0;
  std::optional<int32_t> stored_;
  std::optional<int32_t> nextRead_;
  std::optional<int32_t> saved_;
  std::optional<DialogAnswer> answer_;
  bool frameTimer_ = false;
  bool countdownTimer_ = false;
  bool closed_ = false;
};

}  // namespace kerovan::replay
