// The icon: a panel with a red disc above the lime cannon, in the sixteen colours of the old
// display adapters, on a transparent background. Rectangle edges land on whole pixels so that bands
// stay sharp; discs are smoothed by sampling each pixel on a fine grid.
#include "view/IconDesign.h"

#include <cmath>

namespace kerovan::view {

namespace {
constexpr double GridUnits = 32.0;
constexpr int Samples = 8;  // per pixel and axis

struct Colour {
  uint8_t r, g, b, a;
};
constexpr Colour None{0, 0, 0, 0};
constexpr Colour Black{0, 0, 0, 255};
constexpr Colour Red{255, 0, 0, 255};
constexpr Colour Lime{0, 255, 0, 255};
constexpr Colour Yellow{255, 255, 0, 255};
constexpr Colour Silver{192, 192, 192, 255};
constexpr Colour White{255, 255, 255, 255};

enum class Form { Rect, Disc };

// A rectangle from (x0, y0) to (x1, y1), or a disc around (x0, y0) of radius x1; in grid units.
struct Shape {
  Form form;
  double x0, y0, x1, y1;
  Colour colour;
};

// Painted in order; a later shape covers an earlier one.
constexpr Shape Design[] = {
    // The panel: a silver frame, a white line inside it, black within.
    {Form::Rect, 6, 1, 26, 21, Silver},
    {Form::Rect, 7, 2, 25, 20, White},
    {Form::Rect, 8, 3, 24, 19, Black},
    // A red disc in the middle of the black, with a yellow glint at its upper left.
    {Form::Disc, 16, 11, 6.25, 0, Red},
    {Form::Disc, 14, 9, 1.25, 0, Yellow},
    // The cannon: a lime cup.
    {Form::Rect, 6, 23, 26, 31, Lime},
    {Form::Rect, 10, 23, 22, 27, None},
};

class Painter {
 public:
  explicit Painter(int size) : size_(size), scale_(size / GridUnits) {}

  // The shape's colour at the sample point (x, y) in pixels, or nullptr outside it.
  const Colour* Hit(const Shape& shape, double x, double y) const {
    if (shape.form == Form::Rect) {
      bool inside =
          x >= Snap(shape.x0) && x < Snap(shape.x1) && y >= Snap(shape.y0) && y < Snap(shape.y1);
      return inside ? &shape.colour : nullptr;
    }
    double dx = x - shape.x0 * scale_, dy = y - shape.y0 * scale_, r = shape.x1 * scale_;
    return dx * dx + dy * dy <= r * r ? &shape.colour : nullptr;
  }

  // The mean of the samples of one pixel, mixed with alpha weights so that a transparent sample
  // adds no colour.
  Colour Pixel(int px, int py) const {
    double r = 0, g = 0, b = 0, a = 0;
    for (int sy = 0; sy < Samples; ++sy) {
      for (int sx = 0; sx < Samples; ++sx) {
        double x = px + (sx + 0.5) / Samples, y = py + (sy + 0.5) / Samples;
        Colour c = None;
        for (const Shape& shape : Design) {
          if (const Colour* hit = Hit(shape, x, y)) c = *hit;
        }
        double weight = c.a / 255.0;
        r += c.r * weight;
        g += c.g * weight;
        b += c.b * weight;
        a += weight;
      }
    }
    if (a == 0) return None;
    auto channel = [](double v) { return static_cast<uint8_t>(std::lround(v)); };
    return {channel(r / a), channel(g / a), channel(b / a),
            channel(255.0 * a / (Samples * Samples))};
  }

 private:
  double Snap(double units) const { return std::round(units * scale_); }

  int size_;
  double scale_;
};
}  // namespace

RgbaPicture DrawIcon(int size) {
  RgbaPicture picture{size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  Painter painter(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Colour c = painter.Pixel(x, y);
      uint8_t* out = &picture.pixels[(static_cast<size_t>(y) * size + x) * 4];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = c.a;
    }
  }
  return picture;
}

}  // namespace kerovan::view
