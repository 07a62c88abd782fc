// A shell that draws every drawing step onto its own stage and does nothing else: the clock is
// fixed, sounds and pauses are silent, the high score is a given value and the dialog answers
// "end". For tests, benchmarks and tools that run the rules without a window.
#pragma once

#include <cstdint>

#include "core/SilentShell.h"
#include "view/StagePainter.h"

namespace kerovan::view {

class PaintingShell : public SilentShell {
 public:
  explicit PaintingShell(int64_t clockSeconds = 0, int32_t highScore = 0)
      : clockSeconds_(clockSeconds), highScore_(highScore) {}

  StagePainter& Painter() { return painter_; }

  int64_t ClockSeconds() override { return clockSeconds_; }

  void FillStage(Fill colour) override { painter_.FillStage(colour); }
  void DrawTitle() override { painter_.DrawTitle(); }
  void DrawCannon(const GameState& s) override { painter_.DrawCannon(s); }
  void DrawShot(const GameState& s) override { painter_.DrawShot(s); }
  void DrawHud(const GameState& s) override { painter_.DrawHud(s); }
  void DrawBoard(const GameState& s) override { painter_.DrawBoard(s); }
  void DrawCountdown(int32_t countdown) override { painter_.DrawCountdown(countdown); }

  int32_t ReadHighScore(int32_t) override { return highScore_; }

 private:
  StagePainter painter_;
  int64_t clockSeconds_;
  int32_t highScore_;
};

}  // namespace kerovan::view
