// The game's icon as shapes on a 32-unit grid, drawn at any size with smooth edges into straight
// (not premultiplied) RGBA pixels: the window's icon at 32 x 32 and the desktop's icon files
// (tools/icons) both come from it. A library of its own, so that the icon generator links
// nothing else.
#pragma once

#include <cstdint>
#include <vector>

namespace kerovan::view {

// Row by row, four bytes per pixel: red, green, blue, alpha.
struct RgbaPicture {
  int size = 0;
  std::vector<uint8_t> pixels;
};

RgbaPicture DrawIcon(int size);

}  // namespace kerovan::view
