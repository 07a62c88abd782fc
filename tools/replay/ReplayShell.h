// The replay tool's side of the rules' shell: a settable clock, a high-score store that starts
// empty unless told otherwise, a game-over dialog with scripted answers, and a record of the timers
// and the window. Each outside effect can be printed as one line as it happens.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "core/Shell.h"

namespace kerovan::replay {

class ReplayShell final : public Shell {
 public:
  // Effects are printed to `events` when it is not null.
  explicit ReplayShell(std::ostream* events) : events_(events) {}

  void SetClock(int64_t seconds) { clock_ = seconds; }
  void SetStoredHighScore(std::optional<int32_t> value) { storedHighScore_ = value; }
  void SetNextAnswer(DialogAnswer answer) { answer_ = answer; }
  bool FrameTimerOn() const { return frameTimer_; }
  bool CountdownTimerOn() const { return countdownTimer_; }
  bool Closed() const { return closed_; }

  int64_t ClockSeconds() override { return clock_; }
  void OpenPlayers() override {}
  void Play(Cue cue) override;
  void Stop(Cue cue) override;
  void Rewind(Cue cue) override;
  void Pause(int32_t milliseconds) override;
  int32_t ReadHighScore(int32_t defaultValue) override;
  void WriteHighScore(int32_t value) override;
  void SetTimers(bool frameTimer, bool countdownTimer) override;
  DialogAnswer ShowGameOverDialog() override;
  void CloseMainWindow() override;

 private:
  void CueEvent(Cue cue, std::string_view command);

  std::ostream* events_;
  int64_t clock_ = 0;
  std::optional<DialogAnswer> answer_;
  std::optional<int32_t> storedHighScore_;
  bool frameTimer_ = false;
  bool countdownTimer_ = false;
  bool closed_ = false;
};

}  // namespace kerovan::replay
