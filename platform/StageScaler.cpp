// Scaling of the stage into the window: nearest pixel by whole numbers, bilinear otherwise, both
// drawable row by row so that only the band that changed is drawn again.
#include "platform/StageScaler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kerovan::platform {

namespace {

const uint32_t* RowOf(const SDL_Surface* s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

uint32_t* RowOf(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

SDL_Rect DrawWholeScale(const SDL_Surface* picture, SDL_Surface* surface, const SDL_Rect& target,
                        int scale, int first, int last) {
  const size_t rowBytes = static_cast<size_t>(target.w) * sizeof(uint32_t);
  for (int y = first; y <= last; ++y) {
    const uint32_t* source = RowOf(picture, y);
    uint32_t* out = RowOf(surface, target.y + y * scale) + target.x;
    if (scale == 1) {
      std::memcpy(out, source, rowBytes);
      continue;
    }
    for (int x = 0; x < picture->w; ++x) std::fill_n(out + x * scale, scale, source[x]);
    for (int copy = 1; copy < scale; ++copy) {
      std::memcpy(RowOf(surface, target.y + y * scale + copy) + target.x, out, rowBytes);
    }
  }
  return SDL_Rect{target.x, target.y + first * scale, target.w, (last - first + 1) * scale};
}

// One sample position of the bilinear mapping: the source index to its left (or above) and the
// weight of the next one, in 1/256.
struct Tap {
  int index;
  uint32_t weight;
};

// Pixel centres map onto pixel centres; at the edges the outermost pixel is repeated.
Tap TapAt(int target, int targetLength, int sourceLength) {
  int64_t pos =
      ((2 * int64_t{target} + 1) * sourceLength * 256) / (2 * int64_t{targetLength}) - 128;
  if (pos < 0) pos = 0;
  int index = static_cast<int>(pos >> 8);
  uint32_t weight = static_cast<uint32_t>(pos & 255);
  if (index >= sourceLength - 1) return {sourceLength - 1, 0};
  return {index, weight};
}

// (a * (256 - w) + b * w) / 256 for the red and blue, then the green channel together.
uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
  uint32_t rb = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8;
  uint32_t g = ((a & 0x00FF00) * (256 - w) + (b & 0x00FF00) * w) >> 8;
  return (rb & 0xFF00FF) | (g & 0x00FF00) | (a & 0xFF000000);
}

// The target rows whose two source rows touch rows first..last.
void SmoothRowRange(int first, int last, int targetLength, int sourceLength, int* from, int* to) {
  *from = std::max(0, static_cast<int>(int64_t{first - 1} * targetLength / sourceLength) - 1);
  *to = std::min(targetLength - 1,
                 static_cast<int>(int64_t{last + 2} * targetLength / sourceLength) + 1);
  while (*from < *to && TapAt(*from, targetLength, sourceLength).index + 1 < first) ++*from;
  while (*to > *from && TapAt(*to, targetLength, sourceLength).index > last) --*to;
}

SDL_Rect DrawSmooth(const SDL_Surface* picture, SDL_Surface* surface, const SDL_Rect& target,
                    int first, int last) {
  std::vector<Tap> columns(static_cast<size_t>(target.w));
  for (int x = 0; x < target.w; ++x)
    columns[static_cast<size_t>(x)] = TapAt(x, target.w, picture->w);
  int from = 0, to = 0;
  SmoothRowRange(first, last, target.h, picture->h, &from, &to);
  const int lastColumn = picture->w - 1;
  for (int y = from; y <= to; ++y) {
    Tap row = TapAt(y, target.h, picture->h);
    const uint32_t* upper = RowOf(picture, row.index);
    const uint32_t* lower = RowOf(picture, std::min(row.index + 1, picture->h - 1));
    uint32_t* out = RowOf(surface, target.y + y) + target.x;
    for (int x = 0; x < target.w; ++x) {
      const Tap& c = columns[static_cast<size_t>(x)];
      int next = std::min(c.index + 1, lastColumn);
      uint32_t top = Mix(upper[c.index], upper[next], c.weight);
      uint32_t bottom = Mix(lower[c.index], lower[next], c.weight);
      out[x] = Mix(top, bottom, row.weight);
    }
  }
  return SDL_Rect{target.x, target.y + from, target.w, to - from + 1};
}

}  // namespace

StageLayout FitStage(int pictureWidth, int pictureHeight, int width, int height) {
  StageLayout layout;
  int w = width, h = height;
  // Compared as products, so that the side that limits is found without rounding.
  if (int64_t{width} * pictureHeight <= int64_t{height} * pictureWidth) {
    h = static_cast<int>((int64_t{width} * pictureHeight + pictureWidth / 2) / pictureWidth);
  } else {
    w = static_cast<int>((int64_t{height} * pictureWidth + pictureHeight / 2) / pictureHeight);
  }
  int whole = std::min(width / pictureWidth, height / pictureHeight);
  if (whole >= 1 && 10 * int64_t{whole} * pictureWidth >= 9 * int64_t{w}) {
    layout.wholeScale = whole;
    w = whole * pictureWidth;
    h = whole * pictureHeight;
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  layout.target = SDL_Rect{(width - w) / 2, (height - h) / 2, w, h};
  return layout;
}

// The target pixel's centre mapped onto the picture, as the scaling does.
std::optional<SDL_Point> PicturePointAt(const StageLayout& layout, int pictureWidth,
                                        int pictureHeight, int x, int y) {
  const SDL_Rect& t = layout.target;
  const SDL_Point at{x, y};
  if (t.w <= 0 || t.h <= 0 || !SDL_PointInRect(&at, &t)) return std::nullopt;
  const auto along = [](int offset, int targetLength, int pictureLength) {
    return static_cast<int>((2 * int64_t{offset} + 1) * pictureLength /
                            (2 * int64_t{targetLength}));
  };
  return SDL_Point{along(x - t.x, t.w, pictureWidth), along(y - t.y, t.h, pictureHeight)};
}

SDL_Rect DrawStageRows(const SDL_Surface* picture, SDL_Surface* surface, const StageLayout& layout,
                       int first, int last) {
  if (layout.wholeScale > 0) {
    return DrawWholeScale(picture, surface, layout.target, layout.wholeScale, first, last);
  }
  return DrawSmooth(picture, surface, layout.target, first, last);
}

void FillBars(SDL_Surface* surface, const StageLayout& layout) {
  const SDL_Rect& t = layout.target;
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  SDL_Rect bars[4] = {{0, 0, surface->w, t.y},
                      {0, t.y + t.h, surface->w, surface->h - t.y - t.h},
                      {0, t.y, t.x, t.h},
                      {t.x + t.w, t.y, surface->w - t.x - t.w, t.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
  }
}

}  // namespace kerovan::platform
