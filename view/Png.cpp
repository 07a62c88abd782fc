// PNG input and output through libpng's simplified interface.
#include "view/Png.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace kerovan::view {
namespace {

// Returns the exception instead of throwing it, so that a caller can free the image first; the
// message is copied into the exception's own string.
std::runtime_error PngError(const char* doing, const char* path, const png_image& image) {
  return std::runtime_error(std::string("cannot ") + doing + " PNG file " + path + ": " +
                            image.message);
}

}  // namespace

void WritePng(SDL_Surface* surface, const char* path) {
  if (surface->format->format != StageFormat) {
    throw std::runtime_error(std::string("cannot write PNG file ") + path +
                             ": the picture is not in the stage's XRGB8888 format");
  }
  const int w = surface->w, h = surface->h;
  // Rows are packed without padding, three bytes a pixel: in a picture 10 wide, pixel (2, 1)
  // starts at (10 + 2) * 3 = 36. The cast comes first so that the product is not computed in int.
  std::vector<png_byte> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Rgb c = PixelAt(surface, x, y);
      png_byte* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
  }
  png_image image{};
  // Libpng checks the version, and the rest of the structure must be zero, before the first call.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path, 0, rgb.data(), w * 3, nullptr)) {
    std::runtime_error error = PngError("write", path, image);
    png_image_free(&image);
    throw error;
  }
}

SurfacePtr ReadPng(const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) throw PngError("read", path, image);
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it. Libpng then converts the file's pixels to RGB.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  // With no background given, libpng composes a picture that has alpha onto the buffer's contents,
  // here zeroes, so transparent parts darken towards black. Stride 0 means packed rows, as the
  // index below expects.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    std::runtime_error error = PngError("read", path, image);
    png_image_free(&image);
    throw error;
  }
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  SurfacePtr surface = MakeSurface(w, h, path);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const png_byte* in = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      PutPixel(surface.get(), x, y, Rgb{in[0], in[1], in[2]});
    }
  }
  return surface;
}

}  // namespace kerovan::view
