// Owned SDL surfaces and the stage's pixel format, shared by the sheets, the canvas and PNG output.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>

namespace kerovan::view {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Stage and sheets share this format, without alpha, so that every sprite copy is a plain copy.
constexpr uint32_t StageFormat = SDL_PIXELFORMAT_XRGB8888;

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Colour names of the game (red, green, blue).
struct Colour {
  static constexpr Rgb Black{0, 0, 0};
  static constexpr Rgb Blue{0, 0, 255};
  static constexpr Rgb Maroon{128, 0, 0};
  static constexpr Rgb Lime{0, 255, 0};
  static constexpr Rgb Green{0, 128, 0};
  static constexpr Rgb Red{255, 0, 0};
  static constexpr Rgb Grey{128, 128, 128};
  static constexpr Rgb Fuchsia{255, 0, 255};
  static constexpr Rgb Yellow{255, 255, 0};
  static constexpr Rgb Aqua{0, 255, 255};
  static constexpr Rgb White{255, 255, 255};
  static constexpr Rgb Olive{128, 128, 0};
};

// A new surface of the stage's format, filled black; throws std::runtime_error naming `what`.
SurfacePtr MakeSurface(int width, int height, const char* what);

// The pixel value of `c` in the stage's format (0x00RRGGBB).
constexpr uint32_t PixelOf(Rgb c) {
  return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
}

// Reading and writing single pixels of a surface of the stage's format; no bounds check.
inline uint32_t* PixelRow(SDL_Surface* s, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}
inline Rgb PixelAt(SDL_Surface* s, int x, int y) {
  uint32_t p = PixelRow(s, y)[x];
  return Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}
inline void PutPixel(SDL_Surface* s, int x, int y, Rgb c) { PixelRow(s, y)[x] = PixelOf(c); }

inline void FillRect(SDL_Surface* s, const SDL_Rect& rect, Rgb c) {
  SDL_FillRect(s, &rect, PixelOf(c));
}
// A box drawn over the stage: a white frame `frame` pixels wide round black, filling `box`.
inline void DrawFramedBox(SDL_Surface* s, const SDL_Rect& box, int frame) {
  FillRect(s, box, Colour::White);
  FillRect(s, {box.x + frame, box.y + frame, box.w - 2 * frame, box.h - 2 * frame}, Colour::Black);
}

}  // namespace kerovan::view
