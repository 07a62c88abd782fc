// The stage and the drawing steps of a frame. The stage is an in-memory 1017 x 753 picture of
// 32-bit pixels; the painter draws the game's frames onto it with the sprite sheets and the stage
// font. Nothing here needs a display: the window that shows the stage belongs to the application.
// The steps are drawn when the stage is read, and only where they differ from what it shows.
#pragma once

#include <cstdint>
#include <memory>

#include "core/GameState.h"
#include "core/Layout.h"
#include "core/Painter.h"

struct SDL_Surface;
struct SDL_Rect;

namespace kerovan::view {

// The rules' drawing steps, carried out onto one stage.
class StagePainter final : public Painter {
 public:
  StagePainter();  // makes the sheets and finds the stage font; throws std::runtime_error
  ~StagePainter() override;
  StagePainter(const StagePainter&) = delete;
  StagePainter& operator=(const StagePainter&) = delete;

  // The stage: 1017 x 753, SDL_PIXELFORMAT_XRGB8888, owned by the painter; brought up to date
  // with every step given so far.
  SDL_Surface* Stage();
  // The part of the stage that changed since the last call (brought up to date first), for the
  // window to show; empty when nothing changed.
  SDL_Rect TakeChangedArea();
  // Draws the whole stage afresh from the steps given since its last fill, as if it held nothing:
  // what a frame costs when everything changed.
  void RedrawStage();

  // With the colour marks on, every panel is drawn with its colour's mark (view/ColourMarks.h);
  // they are off at first, and the frames are then the classic ones.
  void SetColourMarks(bool on);
  bool ColourMarks() const;

  void FillStage(Fill colour) override;
  void DrawTitle() override;
  void DrawCannon(const GameState& s) override;
  void DrawShot(const GameState& s) override;
  void DrawHud(const GameState& s) override;
  void DrawBoard(const GameState& s) override;
  void DrawCountdown(int32_t countdown) override;

  // The parts of the steps above.
  void DrawCell(const GameState& s, int32_t row, int32_t col);
  void DrawLimitSegment(int32_t i);
  void DrawHighScore(const GameState& s, int32_t x, int32_t y);
  void DrawScore(const GameState& s, int32_t x, int32_t y);

  // How many texts have been rasterized since start-up (each text, size and colour once).
  int RenderedTextCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes the stage (or any XRGB8888 surface) as a PNG file; throws std::runtime_error naming the
// file.
void WritePng(SDL_Surface* surface, const char* path);

}  // namespace kerovan::view
