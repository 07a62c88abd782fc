// The icon: a panel with a red disc above the lime cannon, in the sixteen colours of the old
// display adapters, on a transparent background.
#include "app/Icon.h"

#include <SDL.h>

#include <array>

namespace kerovan::app {

namespace {
constexpr int IconSize = 32;

// The sixteen colours, in their usual order.
constexpr std::array<SDL_Color, 16> Colours = {{
    {0, 0, 0, 255},
    {128, 0, 0, 255},
    {0, 128, 0, 255},
    {128, 128, 0, 255},
    {0, 0, 128, 255},
    {128, 0, 128, 255},
    {0, 128, 128, 255},
    {192, 192, 192, 255},
    {128, 128, 128, 255},
    {255, 0, 0, 255},
    {0, 255, 0, 255},
    {255, 255, 0, 255},
    {0, 0, 255, 255},
    {255, 0, 255, 255},
    {0, 255, 255, 255},
    {255, 255, 255, 255},
}};
enum Index : Uint8 {
  Transparent = 5,
  Black = 0,
  Red = 9,
  Lime = 10,
  Yellow = 11,
  Silver = 7,
  White = 15
};

void Fill(SDL_Surface* icon, int x, int y, int w, int h, Uint8 index) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(icon, &rect, index);
}

void Disc(SDL_Surface* icon, int cx, int cy, int radius, Uint8 index) {
  auto* pixels = static_cast<Uint8*>(icon->pixels);
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      int dx = x - cx, dy = y - cy;
      if (dx * dx + dy * dy <= radius * radius) pixels[y * icon->pitch + x] = index;
    }
  }
}
}  // namespace

SDL_Surface* MakeIcon() {
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormat(0, IconSize, IconSize, 8, SDL_PIXELFORMAT_INDEX8);
  if (icon == nullptr) return nullptr;
  SDL_SetPaletteColors(icon->format->palette, Colours.data(), 0, static_cast<int>(Colours.size()));
  SDL_SetColorKey(icon, SDL_TRUE, Transparent);
  Fill(icon, 0, 0, IconSize, IconSize, Transparent);
  // The panel: a silver frame, black inside, a red disc with a yellow glint.
  Fill(icon, 6, 1, 20, 20, Silver);
  Fill(icon, 7, 2, 18, 18, White);
  Fill(icon, 8, 3, 16, 16, Black);
  Disc(icon, 16, 11, 6, Red);
  Fill(icon, 13, 8, 2, 2, Yellow);
  // The cannon: a lime cup.
  Fill(icon, 6, 23, 20, 8, Lime);
  Fill(icon, 10, 23, 12, 4, Transparent);
  return icon;
}

}  // namespace kerovan::app
