// The screen compared with the stages the replay tool's runner draws, pixel by pixel: optimised
// with the test helpers, since the tests compare again and again inside their timed waits.
#include "Oracle.h"

namespace kerovan::testing {

uint32_t StagePixel(SDL_Surface* stage, int x, int y) {
  auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(stage->pixels) +
                                                y * stage->pitch);
  return row[x] & 0xFFFFFF;
}

bool SameAsStage(const Picture& picture, SDL_Surface* stage, SDL_Rect region, int step,
                 SDL_Rect masked) {
  for (int y = region.y; y < region.y + region.h; y += step) {
    for (int x = region.x; x < region.x + region.w; x += step) {
      const SDL_Point at{x, y};
      if (SDL_PointInRect(&at, &masked)) continue;
      if (picture.At(x, y) != StagePixel(stage, x, y)) return false;
    }
  }
  return true;
}

bool ShowsScaled(const Picture& picture, SDL_Surface* stage, int scale, int left, int top,
                 SDL_Rect masked) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int sx = x - left, sy = y - top;
      const bool inside = sx >= 0 && sy >= 0 && sx < stage->w * scale && sy < stage->h * scale;
      const SDL_Point at{sx / scale, sy / scale};
      if (inside && SDL_PointInRect(&at, &masked)) continue;
      const uint32_t expected = inside ? StagePixel(stage, sx / scale, sy / scale) : 0;
      if (picture.At(x, y) != expected) return false;
    }
  }
  return true;
}

}  // namespace kerovan::testing
