// kerovan-icons FOLDER SIZE...: writes the game's icon as FOLDER/kerovan-SIZE.png for each size.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "view/IconDesign.h"

namespace {
bool WriteIcon(const kerovan::view::RgbaPicture& picture, const std::string& path) {
  png_image image{};
  // libpng checks this field before it writes, and it needs the rest of the struct zeroed, as the
  // empty braces do.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.size);
  image.height = static_cast<png_uint_32>(picture.size);
  image.format = PNG_FORMAT_RGBA;
  // The row stride is four components a pixel, so 128 for a 32-pixel icon; the 0 says the samples
  // are already 8-bit, and RGBA needs no colour map.
  if (png_image_write_to_file(&image, path.c_str(), 0, picture.pixels.data(), picture.size * 4,
                              nullptr)) {
    return true;
  }
  std::fprintf(stderr, "kerovan-icons: cannot write %s: %s\n", path.c_str(), image.message);
  png_image_free(&image);
  return false;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kerovan-icons FOLDER SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    int size = std::atoi(argv[i]);
    // Text that is not a number reads as 0 and is refused here too; icons for earlier sizes are
    // already written.
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "kerovan-icons: size %s is not between 16 and 1024\n", argv[i]);
      return 2;
    }
    std::string path = std::string(argv[1]) + "/kerovan-" + argv[i] + ".png";
    if (!WriteIcon(kerovan::view::DrawIcon(size), path)) return 1;
  }
  return 0;
}
