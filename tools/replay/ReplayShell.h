// The replay tool's side of the rules' shell: a settable clock, a high-score store that starts
// empty, a game-over dialog with scripted answers, and a record of the timers and the window.
// Each outside effect can be printed as one line as it happens; the drawing steps go to a stage
// painter when there is one.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "core/Shell.h"
#include "view/StagePainter.h"

namespace kerovan::replay {

class ReplayShell final : public Shell {
 public:
  // Effects are printed to `events` when it is not null.
  explicit ReplayShell(std::ostream* events) : events_(events) {}

  void SetPainter(view::StagePainter* painter) { painter_ = painter; }
  void SetClock(int64_t seconds) { clock_ = seconds; }
  void SetNextAnswer(int32_t result) { answer_ = result; }
  bool FrameTimerOn() const { return frameTimer_; }
  bool CountdownTimerOn() const { return countdownTimer_; }
  bool Closed() const { return closed_; }

  int64_t ClockSeconds() override { return clock_; }

  void FillStage(Fill colour) override;
  void DrawTitle() override;
  void DrawCannon(const GameState& s) override;
  void DrawShot(const GameState& s) override;
  void DrawHud(const GameState& s) override;
  void DrawBoard(const GameState& s) override;
  void DrawCountdown(int32_t countdown) override;

  void OpenPlayers() override {}
  void Play(Cue cue) override;
  void Stop(Cue cue) override;
  void Rewind(Cue cue) override;
  void Pause(int32_t milliseconds) override;

  int32_t ReadHighScore(int32_t defaultValue) override;
  void WriteHighScore(int32_t value) override;

  void SetTimers(bool frameTimer, bool countdownTimer) override;
  int32_t ShowGameOverDialog() override;
  void CloseMainWindow() override;

 private:
  void CueEvent(Cue cue, std::string_view command);

  std::ostream* events_;
  view::StagePainter* painter_ = nullptr;
  int64_t clock_ = 0;
  std::optional<int32_t> answer_;
  std::optional<int32_t> storedHighScore_;
  bool frameTimer_ = false;
  bool countdownTimer_ = false;
  bool closed_ = false;
};

}  // namespace kerovan::replay
