// The window's icon is the game's icon design drawn at the window icon's size, pixel for pixel and
// channel for channel, transparency included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "app/Icon.h"
#include "view/IconDesign.h"

namespace kerovan::app {
namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

TEST(WindowIcon, IsTheIconDesignAtThirtyTwoPixels) {
  const std::unique_ptr<SDL_Surface, SurfaceFree> icon(MakeIcon());
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  ASSERT_EQ(icon->w, 32);
  ASSERT_EQ(icon->h, 32);
  ASSERT_EQ(icon->format->BytesPerPixel, 4);
  const view::RgbaPicture design = view::DrawIcon(32);
  int clear = 0;
  for (int y = 0; y < icon->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < icon->w; ++x) {
      std::array<Uint8, 4> rgba{};
      SDL_GetRGBA(row[x], icon->format, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
      const uint8_t* expected = &design.pixels[(static_cast<size_t>(y) * design.size + x) * 4];
      ASSERT_EQ(rgba, (std::array<Uint8, 4>{expected[0], expected[1], expected[2], expected[3]}))
          << "pixel " << x << "," << y;
      if (rgba[3] == 0) ++clear;
    }
  }
  EXPECT_GT(clear, 0) << "the icon has no transparent background";
}

}  // namespace
}  // namespace kerovan::app
