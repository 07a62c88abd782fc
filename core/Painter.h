// The drawing steps of a frame, as the rules give them, in the order they give them. The stage
// painter carries them out onto the stage; the null painter, for runs that draw nothing, ignores
// them.
#pragma once

#include <cstdint>

#include "core/GameState.h"

namespace kerovan {

enum class Fill : int32_t { Black, Blue };

class Painter {
 public:
  virtual ~Painter() = default;

  virtual void FillStage(Fill colour) = 0;
  virtual void DrawTitle() = 0;  // the title, the Enter prompt and the credit line
  virtual void DrawCannon(const GameState& s) = 0;
  virtual void DrawShot(const GameState& s) = 0;
  virtual void DrawHud(const GameState& s) = 0;  // labels, high score and score
  virtual void DrawBoard(const GameState& s) = 0;
  virtual void DrawCountdown(int32_t countdown) = 0;  // "5".."1", or the firing text at 0
};

class NullPainter final : public Painter {
 public:
  void FillStage(Fill) override {}
  void DrawTitle() override {}
  void DrawCannon(const GameState&) override {}
  void DrawShot(const GameState&) override {}
  void DrawHud(const GameState&) override {}
  void DrawBoard(const GameState&) override {}
  void DrawCountdown(int32_t) override {}
};

}  // namespace kerovan
