// The game's icon as shapes on a 32-unit grid (the design of the 32 x 32 window icon), drawn at any
// size with smooth edges into straight (not premultiplied) RGBA pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace kerovan::icons {

// Row by row, four bytes per pixel: red, green, blue, alpha.
struct RgbaPicture {
  int size = 0;
  std::vector<uint8_t> pixels;
};

RgbaPicture DrawIcon(int size);

}  // namespace kerovan::icons
