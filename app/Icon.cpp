// The window icon: view/IconDesign's straight RGBA pixels in a surface of the same byte order.
#include "app/Icon.h"

#include <SDL.h>

#include <cstring>

#include "view/IconDesign.h"

namespace kerovan::app {

SDL_Surface* MakeIcon() {
  const view::RgbaPicture design = view::DrawIcon(WindowIconSize);
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormat(0, design.size, design.size, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return nullptr;
  const size_t rowBytes = static_cast<size_t>(design.size) * 4;
  for (int y = 0; y < design.size; ++y) {
    std::memcpy(static_cast<uint8_t*>(icon->pixels) + static_cast<ptrdiff_t>(y) * icon->pitch,
                design.pixels.data() + y * rowBytes, rowBytes);
  }
  return icon;
}

}  // namespace kerovan::app
