// Where a fixed-size picture goes in a window of any size, and drawing it there: the largest size
// that fits with its proportions kept, centred between black bars, sharp (nearest pixel) at
// whole-number scales and smooth (bilinear) otherwise.
#pragma once

#include <SDL.h>

#include <optional>

namespace kerovan::platform {

struct StageLayout {
  SDL_Rect target{};   // where the picture goes in the window's drawable area
  int wholeScale = 0;  // the whole-number scale, 0 when the picture is scaled smoothly
};

inline bool operator==(const StageLayout& a, const StageLayout& b) {
  return a.wholeScale == b.wholeScale && SDL_RectEquals(&a.target, &b.target);
}

// The layout of a `pictureWidth` x `pictureHeight` picture in a `width` x `height` drawable area.
// A whole-number scale is kept sharp while it fills at least nine tenths of the length that a
// smooth fit would: a window a few pixels larger than the picture, or one framed by a desktop's
// panels and title bar, does not blur it.
StageLayout FitStage(int pictureWidth, int pictureHeight, int width, int height);

// The picture's pixel shown at the point (x, y) of the drawable area by `layout` of a
// `pictureWidth` x `pictureHeight` picture (the one whose colour DrawStageRows puts there, or the
// nearest of the two it mixes); none in the bars.
std::optional<SDL_Point> PicturePointAt(const StageLayout& layout, int pictureWidth,
                                        int pictureHeight, int x, int y);

// Draws rows `first` to `last` of `picture` scaled into `layout.target` of `surface` and returns
// the rectangle of `surface` that was drawn. Both are 32-bit surfaces of the same pixel format.
// Any band gives exactly the pixels that drawing the whole picture would.
SDL_Rect DrawStageRows(const SDL_Surface* picture, SDL_Surface* surface, const StageLayout& layout,
                       int first, int last);

// Fills all of `surface` outside `layout.target` with black.
void FillBars(SDL_Surface* surface, const StageLayout& layout);

}  // namespace kerovan::platform
