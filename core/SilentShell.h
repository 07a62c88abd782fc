// A shell that carries out nothing: no drawing, no sound, no waiting, a clock at 0, the high score
// the rules' default and a dialog that answers "end". Tests, benchmarks and tools derive from it
// and override only the steps they watch.
#pragma once

#include <cstdint>

#include "core/Shell.h"

namespace kerovan {

class SilentShell : public Shell {
 public:
  int64_t ClockSeconds() override { return 0; }
  void FillStage(Fill) override {}
  void DrawTitle() override {}
  void DrawCannon(const GameState&) override {}
  void DrawShot(const GameState&) override {}
  void DrawHud(const GameState&) override {}
  void DrawBoard(const GameState&) override {}
  void DrawCountdown(int32_t) override {}
  void OpenPlayers() override {}
  void Play(Cue) override {}
  void Stop(Cue) override {}
  void Rewind(Cue) override {}
  void Pause(int32_t) override {}
  int32_t ReadHighScore(int32_t defaultValue) override { return defaultValue; }
  void WriteHighScore(int32_t) override {}
  void SetTimers(bool, bool) override {}
  int32_t ShowGameOverDialog() override { return mrNo; }
  void CloseMainWindow() override {}
};

}  // namespace kerovan
