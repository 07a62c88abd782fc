// The drawing operations a stage has been given since its last fill, as plain values. The picture
// is a function of them alone, so two lists tell where two pictures can differ without looking at
// a pixel.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace kerovan::view {

enum class DrawKind : uint8_t { Fill, Copy, Text };

// One operation: a fill of the whole stage, a one-to-one copy from a sheet, or a text (an optional
// solid cell, then the glyphs blended over it). `box` is the part of the stage it changes.
struct DrawOp {
  DrawKind kind = DrawKind::Fill;
  SDL_Rect box{};                 // within the stage, never empty
  SDL_Surface* source = nullptr;  // copy: the sheet; text: the rendered glyphs, or none
  int x = 0;                      // copy: the source pixel that lands on the box's corner;
  int y = 0;                      // text: where its top-left corner goes
  uint32_t colour = 0;            // fill: its pixel; text: the cell's pixel
  int cellWidth = 0;              // text: the solid cell, 0 x 0 with a clear brush
  int cellHeight = 0;
};

bool operator==(const DrawOp& a, const DrawOp& b);

using DrawList = std::vector<DrawOp>;

// The smallest rectangle outside which the pictures drawn from `a` and from `b` are the same
// (empty when they are the same everywhere). Operations are compared place by place: a pixel that
// no differing operation touches, in either list, went through the same operations in both.
SDL_Rect ChangedArea(const DrawList& a, const DrawList& b);

}  // namespace kerovan::view
