// Pixel checks of the three sprite pictures against the numbers of their design: the sheet's grid,
// the tiles' colours and eight-pixel frames, each shape's extent and telling pixels, the square's
// box, the burst tile, the cannon's cup and the limit-line segment. The curves' exact pixels are
// kept by the golden pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "view/Sheets.h"

namespace kerovan::view {
namespace {

struct Extent {
  int left = TileWidth, top = TileHeight, right = -1, bottom = -1;
};

// The colours of the sheet's ten columns, left to right.
constexpr Rgb DesignColours[10] = {
    {0, 0, 255},     {128, 0, 0},   {0, 255, 0},   {0, 128, 0},   {255, 0, 0},
    {128, 128, 128}, {255, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 255, 255},
};

class PanelSheetTest : public ::testing::Test {
 protected:
  Rgb At(int kind, int x, int y) {
    return PixelAt(sheet_.get(), (kind % 10) * TileWidth + x, (kind / 10) * TileHeight + y);
  }
  // Whether pixel (x, y) of the shape of sheet row `shape` is drawn, as its first tile shows it.
  bool Covered(int shape, int x, int y) { return At(shape * 10, x, y) == DesignColours[0]; }
  // The box around every pixel of `colour` inside the black rectangle of the tile.
  Extent ShapeExtent(int kind, Rgb colour) {
    Extent e;
    for (int y = 8; y <= 45; ++y) {
      for (int x = 8; x <= 43; ++x) {
        if (At(kind, x, y) != colour) continue;
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
    }
    return e;
  }

  SurfacePtr sheet_ = MakePanelSheet();
};

TEST_F(PanelSheetTest, SheetHasTheGridSize) {
  EXPECT_EQ(sheet_->w, 520);
  EXPECT_EQ(sheet_->h, 324);
  EXPECT_EQ(sheet_->format->format, StageFormat);
}

TEST_F(PanelSheetTest, EveryPictureTileHasAnEightPixelFrameOfItsColour) {
  for (int kind = 0; kind < 50; ++kind) {
    const Rgb colour = DesignColours[kind % 10];
    for (int y = 0; y < TileHeight; ++y) {
      for (int x = 0; x < TileWidth; ++x) {
        const bool frame = x < 8 || x > 43 || y < 8 || y > 45;
        if (frame) {
          ASSERT_EQ(At(kind, x, y), colour) << "kind " << kind << " at " << x << "," << y;
        }
      }
    }
  }
}

// Inside the black rectangle only black and the tile's colour occur; all ten tiles of a row have
// the same shape.
TEST_F(PanelSheetTest, InsideIsBlackAndTheTileColourInTheShapeOfItsRow) {
  for (int kind = 0; kind < 50; ++kind) {
    const Rgb colour = DesignColours[kind % 10];
    for (int y = 8; y <= 45; ++y) {
      for (int x = 8; x <= 43; ++x) {
        const Rgb expected = Covered(kind / 10, x, y) ? colour : Colour::Black;
        ASSERT_EQ(At(kind, x, y), expected) << "kind " << kind << " at " << x << "," << y;
      }
    }
  }
}

// The square is its box, x 11 to 40 and y 12 to 41, and nothing else.
TEST_F(PanelSheetTest, SquareFillsExactlyItsBox) {
  for (int y = 8; y <= 45; ++y) {
    for (int x = 8; x <= 43; ++x) {
      const bool box = x >= 11 && x <= 40 && y >= 12 && y <= 41;
      ASSERT_EQ(Covered(1, x, y), box) << x << "," << y;
    }
  }
}

TEST_F(PanelSheetTest, ShapesFillTheirGivenExtents) {
  struct Case {
    int shape, left, top, right, bottom;
  };
  const Case cases[] = {
      {0, 11, 12, 40, 41},  // disc
      {1, 11, 12, 40, 41},  // square
      {2, 11, 12, 40, 41},  // cross
      {3, 11, 15, 40, 37},  // triangle
      {4, 11, 11, 40, 42},  // star
  };
  for (const Case& c : cases) {
    for (int colour : {0, 9}) {
      const int kind = c.shape * 10 + colour;
      Extent e = ShapeExtent(kind, DesignColours[colour]);
      EXPECT_EQ(e.left, c.left) << "kind " << kind;
      EXPECT_EQ(e.top, c.top) << "kind " << kind;
      EXPECT_EQ(e.right, c.right) << "kind " << kind;
      EXPECT_EQ(e.bottom, c.bottom) << "kind " << kind;
    }
  }
}

TEST_F(PanelSheetTest, ShapesAreMirrorSymmetricAboutTheirUprightAxis) {
  for (int shape = 0; shape < 5; ++shape) {
    for (int y = 8; y <= 45; ++y) {
      for (int x = 11; x <= 40; ++x) {
        ASSERT_EQ(Covered(shape, x, y), Covered(shape, 51 - x, y))
            << "shape " << shape << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(PanelSheetTest, ShapesDifferInTheirTellingPixels) {
  struct Case {
    const char* what;
    int shape, x, y;
    bool covered;
  };
  const Case cases[] = {
      {"the disc leaves the box's corner black", 0, 11, 12, false},
      {"the disc fills its centre", 0, 26, 27, true},
      {"the square fills the box's corner", 1, 11, 12, true},
      {"the cross reaches the box's corner", 2, 11, 12, true},
      {"the cross crosses the middle", 2, 25, 26, true},
      {"the cross leaves the middle of the left side black", 2, 11, 26, false},
      {"the cross leaves the middle of the top black", 2, 25, 12, false},
      {"the triangle's apex row is two pixels wide", 3, 24, 15, false},
      {"the triangle's apex row is two pixels wide", 3, 25, 15, true},
      {"the triangle's apex row is two pixels wide", 3, 26, 15, true},
      {"the triangle's apex row is two pixels wide", 3, 27, 15, false},
      {"the triangle starts on row 15", 3, 26, 14, false},
      {"the triangle's base is the box's width", 3, 11, 37, true},
      {"the triangle's base is the box's width", 3, 40, 37, true},
      {"the triangle ends on row 37", 3, 26, 38, false},
      {"the star's arms leave its lower middle black", 4, 25, 42, false},
      {"the star fills its middle", 4, 25, 30, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Covered(c.shape, c.x, c.y), c.covered) << c.what << " (" << c.x << "," << c.y << ")";
  }
}

TEST_F(PanelSheetTest, BurstTileIsOliveStrokesAroundAnEmptyBlackCentre) {
  int olive = 0;
  for (int y = 0; y < TileHeight; ++y) {
    for (int x = 0; x < TileWidth; ++x) {
      const Rgb c = At(50, x, y);
      ASSERT_TRUE(c == Colour::Olive || c == Colour::Black) << x << "," << y;
      if (c == Colour::Olive) ++olive;
      const int dx = 2 * x + 1 - 52, dy = 2 * y + 1 - 54;  // twice the distance from the centre
      if (dx * dx + dy * dy < 20 * 20) {
        ASSERT_EQ(c, Colour::Black) << "centre " << x << "," << y;
      }
    }
  }
  EXPECT_GT(olive, 20 * 2 * 6);  // twenty strokes, two pixels wide
  // No frame: the corners are black; the straight strokes reach all four edges, 16 pixels long.
  EXPECT_EQ(At(50, 0, 0), Colour::Black);
  EXPECT_EQ(At(50, 51, 53), Colour::Black);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(At(50, 25, i), Colour::Olive) << "up " << i;
    EXPECT_EQ(At(50, 26, 53 - i), Colour::Olive) << "down " << i;
    EXPECT_EQ(At(50, i, 26), Colour::Olive) << "left " << i;
    EXPECT_EQ(At(50, 51 - i, 27), Colour::Olive) << "right " << i;
  }
  EXPECT_EQ(At(50, 25, 16), Colour::Black);
  EXPECT_EQ(At(50, 16, 26), Colour::Black);
}

TEST_F(PanelSheetTest, BurstStrokesLieInAllFourQuarters) {
  int quarter[2][2] = {};
  for (int y = 0; y < TileHeight; ++y) {
    for (int x = 0; x < TileWidth; ++x) {
      if (x == 25 || x == 26 || y == 26 || y == 27) continue;  // the straight strokes
      if (At(50, x, y) == Colour::Olive) ++quarter[x > 25][y > 26];
    }
  }
  EXPECT_GT(quarter[0][0], 0);
  EXPECT_EQ(quarter[0][0], quarter[1][0]);
  EXPECT_EQ(quarter[0][0], quarter[0][1]);
  EXPECT_EQ(quarter[0][0], quarter[1][1]);
}

TEST_F(PanelSheetTest, UnusedTilesOfTheLastRowAreWhite) {
  for (int kind = 51; kind < 60; ++kind) {
    EXPECT_EQ(At(kind, 0, 0), Colour::White);
    EXPECT_EQ(At(kind, 26, 27), Colour::White);
    EXPECT_EQ(At(kind, 51, 53), Colour::White);
  }
}

TEST(CannonTest, IsALimeCupWithABlackInside) {
  SurfacePtr cannon = MakeCannon();
  ASSERT_EQ(cannon->w, 76);
  ASSERT_EQ(cannon->h, 52);
  for (int y = 0; y < 52; ++y) {
    for (int x = 0; x < 76; ++x) {
      const bool wall = x <= 7 || x >= 68 || y >= 45;
      ASSERT_EQ(PixelAt(cannon.get(), x, y), wall ? Colour::Lime : Colour::Black) << x << "," << y;
    }
  }
}

TEST(LimitSegmentTest, IsAllYellow) {
  SurfacePtr line = MakeLimitSegment();
  ASSERT_EQ(line->w, 32);
  ASSERT_EQ(line->h, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 32; ++x) ASSERT_EQ(PixelAt(line.get(), x, y), Colour::Yellow);
  }
}

}  // namespace
}  // namespace kerovan::view
