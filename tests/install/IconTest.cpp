// The icon at each installed size: the design's parts in their places and colours, a transparent
// background, and smoothed (part-covered) pixels only where a disc's edge runs.
#include <gtest/gtest.h>

#include <array>

#include "view/IconDesign.h"

namespace kerovan::view {
namespace {

using Rgba = std::array<int, 4>;

// The pixel under the point (x, y) of the design's 32-unit grid.
Rgba At(const RgbaPicture& icon, double x, double y) {
  int px = static_cast<int>(x * icon.size / 32), py = static_cast<int>(y * icon.size / 32);
  const uint8_t* p = &icon.pixels[(static_cast<size_t>(py) * icon.size + px) * 4];
  return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba Clear{0, 0, 0, 0};

class IconTest : public ::testing::TestWithParam<int> {};

TEST_P(IconTest, PartsAreInPlace) {
  RgbaPicture icon = DrawIcon(GetParam());
  ASSERT_EQ(icon.size, GetParam());
  ASSERT_EQ(icon.pixels.size(), static_cast<size_t>(GetParam()) * GetParam() * 4);
  struct Case {
    const char* part;
    double x, y;
    Rgba colour;
  };
  const Case cases[] = {
      {"top left corner", 0.2, 0.2, Clear},
      {"bottom right corner", 31.8, 31.8, Clear},
      {"beside the panel", 3, 10, Clear},
      {"between panel and cup", 16, 22, Clear},
      {"frame", 6.5, 10, {192, 192, 192, 255}},
      {"line inside the frame", 24.5, 10, {255, 255, 255, 255}},
      {"black of the panel", 9, 18, {0, 0, 0, 255}},
      {"disc", 18, 13, {255, 0, 0, 255}},
      {"glint", 14, 9, {255, 255, 0, 255}},
      {"cup wall", 7, 24, {0, 255, 0, 255}},
      {"cup bottom", 16, 30, {0, 255, 0, 255}},
      {"inside the cup", 16, 24, Clear},
  };
  for (const Case& c : cases) EXPECT_EQ(At(icon, c.x, c.y), c.colour) << c.part;
}

TEST_P(IconTest, OnlyTheDiscsHaveSmoothedEdges) {
  RgbaPicture icon = DrawIcon(GetParam());
  int smoothed = 0;
  for (int y = 0; y < icon.size; ++y) {
    for (int x = 0; x < icon.size; ++x) {
      const uint8_t* p = &icon.pixels[(static_cast<size_t>(y) * icon.size + x) * 4];
      // Every pixel is opaque or clear: the discs lie on the black, and rectangles end on whole
      // pixels.
      ASSERT_TRUE(p[3] == 0 || p[3] == 255) << x << "," << y;
      bool pure =
          (p[0] == 0 || p[0] == 255 || p[0] == 192) && (p[1] == 0 || p[1] == 255 || p[1] == 192);
      if (!pure) ++smoothed;
    }
  }
  // The disc's rim: some pixels mix red with black, about its circumference's worth.
  EXPECT_GT(smoothed, icon.size / 2);
  EXPECT_LT(smoothed, icon.size * 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconTest, ::testing::Values(48, 64, 128, 256));

}  // namespace
}  // namespace kerovan::view
