// PNG files of stage pictures: writing the stage (declared with the painter) and reading a PNG
// back into a surface of the stage's format, for comparisons.
#pragma once

#include "view/StagePainter.h"
#include "view/Surface.h"

namespace kerovan::view {

// Reads an 8-bit RGB or RGBA PNG into a new surface of the stage's format (alpha is dropped);
// throws std::runtime_error naming the file.
SurfacePtr ReadPng(const char* path);

}  // namespace kerovan::view
