// The stage's layout in windows of several sizes, and its drawing: sharp by whole numbers, smooth
// otherwise, and a band drawn alone exactly as the whole picture would draw it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/StageScaler.h"

namespace kerovan::platform {
namespace {

constexpr int StageW = 1017, StageH = 753;

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr MakeSurface(int w, int h) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888),
                    &SDL_FreeSurface);
}

uint32_t& Pixel(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
}

// A picture with detail in every pixel, so that any misplaced sample shows.
SurfacePtr Pattern(int w, int h, uint32_t seed) {
  SurfacePtr s = MakeSurface(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Pixel(s.get(), x, y) =
          (static_cast<uint32_t>(x * 7 + y * 13) * 2654435761u + seed) & 0xFFFFFF;
    }
  }
  return s;
}

bool SameRows(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) {
      if ((Pixel(a, x, y) & 0xFFFFFF) != (Pixel(b, x, y) & 0xFFFFFF)) return false;
    }
  }
  return true;
}

struct LayoutCase {
  int width, height;
  SDL_Rect target;
  int wholeScale;
};

TEST(FitStage, FitsCentresAndKeepsWholeScalesSharp) {
  const LayoutCase cases[] = {
      {1017, 753, {0, 0, 1017, 753}, 1},       // the window's own size: one to one
      {1100, 800, {41, 23, 1017, 753}, 1},     // a little larger: still one to one
      {2034, 1506, {0, 0, 2034, 1506}, 2},     // twice the size
      {2560, 1600, {263, 47, 2034, 1506}, 2},  // a 2560 x 1600 screen: twice, centred
      {2560, 1531, {263, 12, 2034, 1506}, 2},  // the same, maximised below a panel
      {1280, 1024, {0, 38, 1280, 948}, 0},     // wider by a quarter: smooth
      {1600, 900, {192, 0, 1216, 900}, 0},     // limited by the height: bars left and right
      {600, 500, {0, 28, 600, 444}, 0},        // smaller than the stage
      {3051, 2259, {0, 0, 3051, 2259}, 3},
  };
  for (const LayoutCase& c : cases) {
    StageLayout layout = FitStage(StageW, StageH, c.width, c.height);
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(layout.wholeScale, c.wholeScale);
    EXPECT_EQ(layout.target.x, c.target.x);
    EXPECT_EQ(layout.target.y, c.target.y);
    EXPECT_EQ(layout.target.w, c.target.w);
    EXPECT_EQ(layout.target.h, c.target.h);
  }
}

TEST(DrawStageRows, TwiceIsEachPixelAsATwoByTwoBlockAndBlackBars) {
  SurfacePtr picture = Pattern(StageW, StageH, 1);
  SurfacePtr window = MakeSurface(2560, 1600);
  SDL_FillRect(window.get(), nullptr, 0xFFFFFF);
  StageLayout layout = FitStage(StageW, StageH, 2560, 1600);
  FillBars(window.get(), layout);
  SDL_Rect drawn = DrawStageRows(picture.get(), window.get(), layout, 0, StageH - 1);
  EXPECT_TRUE(SDL_RectEquals(&drawn, &layout.target));
  for (int y = 0; y < 1600; ++y) {
    for (int x = 0; x < 2560; ++x) {
      int sx = (x - 263) / 2, sy = (y - 47) / 2;
      bool inside = x >= 263 && x < 263 + 2034 && y >= 47 && y < 47 + 1506;
      uint32_t expected = inside ? Pixel(picture.get(), sx, sy) : 0;
      ASSERT_EQ(Pixel(window.get(), x, y) & 0xFFFFFF, expected) << x << ", " << y;
    }
  }
}

// A band drawn after a change must leave the window as drawing the whole changed picture would:
// no seams at the band's edges, at any scale.
TEST(DrawStageRows, ABandDrawnAloneMatchesTheWholePicture) {
  const int sizes[][2] = {{1017, 753}, {2034, 1506}, {1280, 1024}, {1500, 1111}, {700, 520}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
    StageLayout layout = FitStage(StageW, StageH, size[0], size[1]);
    SurfacePtr before = Pattern(StageW, StageH, 1);
    SurfacePtr after = Pattern(StageW, StageH, 1);
    for (int y = 300; y <= 380; ++y) {
      for (int x = 0; x < StageW; ++x) Pixel(after.get(), x, y) ^= 0x5A5A5A;
    }
    SurfacePtr banded = MakeSurface(size[0], size[1]);
    SurfacePtr whole = MakeSurface(size[0], size[1]);
    DrawStageRows(before.get(), banded.get(), layout, 0, StageH - 1);
    SDL_Rect band = DrawStageRows(after.get(), banded.get(), layout, 300, 380);
    DrawStageRows(after.get(), whole.get(), layout, 0, StageH - 1);
    EXPECT_TRUE(SameRows(banded.get(), whole.get()));
    EXPECT_LT(band.h, layout.target.h / 4) << "the band was not kept small";
  }
}

TEST(DrawStageRows, SmoothScalingKeepsAPlainPictureAndBlendsAnEdge) {
  SurfacePtr picture = MakeSurface(StageW, StageH);
  SDL_FillRect(picture.get(), nullptr, 0x336699);
  SDL_Rect right{StageW / 2, 0, StageW - StageW / 2, StageH};
  SDL_FillRect(picture.get(), &right, 0xFFFFFF);
  SurfacePtr window = MakeSurface(1280, 948);
  StageLayout layout = FitStage(StageW, StageH, 1280, 948);
  ASSERT_EQ(layout.wholeScale, 0);
  DrawStageRows(picture.get(), window.get(), layout, 0, StageH - 1);
  // The corners keep their colours exactly; across the edge the colour rises step by step.
  EXPECT_EQ(Pixel(window.get(), 0, 0) & 0xFFFFFF, 0x336699u);
  EXPECT_EQ(Pixel(window.get(), 1279, 947) & 0xFFFFFF, 0xFFFFFFu);
  int blended = 0;
  uint32_t previous = 0;
  for (int x = 0; x < 1280; ++x) {
    uint32_t red = (Pixel(window.get(), x, 400) >> 16) & 0xFF;
    EXPECT_GE(red, previous);
    previous = red;
    blended += red != 0x33 && red != 0xFF;
  }
  EXPECT_GE(blended, 1);
  EXPECT_LE(blended, 2);
}

// A point of the window is the picture's pixel drawn there: at a whole scale the very pixel, when
// smooth the square's whose plain colour shows there (a mix is no one's); the corners map to the
// corners and the bars to nothing.
TEST(PicturePointAt, APointOfTheWindowIsThePixelDrawnThere) {
  constexpr uint32_t Dark = 0x102030, Light = 0xF0E0D0;
  SurfacePtr squares = MakeSurface(StageW, StageH);
  for (int y = 0; y < StageH; ++y) {
    for (int x = 0; x < StageW; ++x)
      Pixel(squares.get(), x, y) = (x / 8 + y / 8) % 2 ? Light : Dark;
  }
  const int sizes[][2] = {{1017, 753}, {2560, 1600}, {1280, 1024}, {1600, 900}, {600, 500}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(::testing::Message() << size[0] << " x " << size[1]);
    StageLayout layout = FitStage(StageW, StageH, size[0], size[1]);
    SurfacePtr window = MakeSurface(size[0], size[1]);
    DrawStageRows(squares.get(), window.get(), layout, 0, StageH - 1);
    const SDL_Rect& t = layout.target;
    int plain = 0, points = 0;
    for (int y = t.y; y < t.y + t.h; y += 3) {
      for (int x = t.x; x < t.x + t.w; x += 5, ++points) {
        const std::optional<SDL_Point> at = PicturePointAt(layout, StageW, StageH, x, y);
        ASSERT_TRUE(at) << x << ", " << y;
        ASSERT_TRUE(at->x >= 0 && at->x < StageW && at->y >= 0 && at->y < StageH);
        const uint32_t shown = Pixel(window.get(), x, y) & 0xFFFFFF;
        if (shown != Dark && shown != Light) continue;
        ++plain;
        ASSERT_EQ(shown, Pixel(squares.get(), at->x, at->y) & 0xFFFFFF) << x << ", " << y;
      }
    }
    EXPECT_GT(plain, points / 3) << "too few points show a plain colour to tell";
    const std::optional<SDL_Point> first = PicturePointAt(layout, StageW, StageH, t.x, t.y);
    const std::optional<SDL_Point> last =
        PicturePointAt(layout, StageW, StageH, t.x + t.w - 1, t.y + t.h - 1);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->y, 0);
    EXPECT_EQ(last->x, StageW - 1);
    EXPECT_EQ(last->y, StageH - 1);
    for (const SDL_Point bar : {SDL_Point{t.x - 1, t.y}, SDL_Point{t.x, t.y - 1},
                                SDL_Point{t.x + t.w, t.y + t.h - 1}, SDL_Point{t.x, t.y + t.h}}) {
      EXPECT_EQ(PicturePointAt(layout, StageW, StageH, bar.x, bar.y), std::nullopt)
          << bar.x << ", " << bar.y;
    }
  }
}

}  // namespace
}  // namespace kerovan::platform
