// The colour marks: the colour measure itself against known figures, every two colours of a shape
// kept apart under each simulated vision once the marks are on (and not before), the marks on the
// frame only, and the painter switching between the two sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ColourVision.h"
#include "PanelPictures.h"
#include "view/ColourMarks.h"
#include "view/Sheets.h"
#include "view/StagePainter.h"

namespace kerovan::view {
namespace {

constexpr int Blue = 0, Lime = 2, Green = 3, Red = 4, Grey = 5, Yellow = 7, Aqua = 8, White = 9;

// What the separation asks of two pictures of different colours and the same shape.
constexpr double FarApart = 10;
constexpr int PixelsFarApart = 40;

TEST(ColourVisionTest, GivesTheKnownDifferencesOfThePanelColours) {
  struct Case {
    Vision vision;
    int first, second;
    double deltaE;
  };
  const Case cases[] = {
      {Vision::Normal, Grey, White, 46.4},  // the closest pair to normal vision
      {Vision::Normal, Blue, White, 150.0},
      {Vision::Protanopia, Lime, Yellow, 8.3},  // the two pairs a protanope hardly tells apart
      {Vision::Protanopia, Aqua, White, 8.3},
      {Vision::Protanopia, Green, Red, 10.4},
      {Vision::Deuteranopia, Lime, Yellow, 19.6},
      {Vision::Tritanopia, Yellow, White, 13.3},
      {Vision::Tritanopia, Lime, Aqua, 16.7},
      {Vision::Greyscale, Red, Grey, 0.4},
      {Vision::Greyscale, Lime, Aqua, 3.4},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaE(PanelColours[c.first], PanelColours[c.second], c.vision), c.deltaE, 0.05)
        << VisionName(c.vision) << ": " << ColourNames[c.first] << " and " << ColourNames[c.second];
  }
  // Black and white stay black and white whatever the vision.
  for (Vision v : SimulatedVisions) {
    EXPECT_NEAR(ToLab(Colour::White, v).l, 100, 0.01) << VisionName(v);
    EXPECT_NEAR(DeltaE(Colour::Black, Colour::White, v), 100, 0.01) << VisionName(v);
  }
}

// Each pair of kinds of the same shape and different colours that fewer than 40 pixels keep more
// than ΔE 10 apart under `vision`, as "shape: colour/colour (pixels)".
std::vector<std::string> PairsTooClose(const std::vector<std::vector<Rgb>>& panels, Vision vision) {
  std::vector<std::vector<Lab>> seen;
  for (const auto& panel : panels) seen.push_back(Seen(panel, vision));
  std::vector<std::string> close;
  for (int shape = 0; shape < 5; ++shape) {
    for (int a = 0; a < SheetColumns; ++a) {
      for (int b = a + 1; b < SheetColumns; ++b) {
        const int apart = PixelsApart(seen[shape * 10 + a], seen[shape * 10 + b], FarApart);
        if (apart >= PixelsFarApart) continue;
        close.push_back(std::to_string(shape) + ": " + ColourNames[a] + "/" + ColourNames[b] +
                        " (" + std::to_string(apart) + ")");
      }
    }
  }
  return close;
}

TEST(ColourMarksTest, KeepEveryTwoColoursOfAShapeApartUnderEachVision) {
  const auto marked = DrawnPanels(true);
  for (Vision vision : SimulatedVisions) {
    EXPECT_EQ(PairsTooClose(marked, vision), std::vector<std::string>{}) << VisionName(vision);
  }
  EXPECT_EQ(PairsTooClose(marked, Vision::Normal), std::vector<std::string>{});
}

// The measure has teeth: without the marks, the pairs that look alike fail it.
TEST(ColourMarksTest, TheClassicPicturesLeaveLookAlikeColoursTooClose) {
  const auto classic = DrawnPanels(false);
  struct Case {
    Vision vision;
    std::string pair;
  };
  const Case cases[] = {
      {Vision::Protanopia, "0: lime/yellow (0)"}, {Vision::Protanopia, "4: aqua/white (0)"},
      {Vision::Greyscale, "2: red/grey (0)"},     {Vision::Greyscale, "3: yellow/white (0)"},
      {Vision::Greyscale, "1: lime/aqua (0)"},
  };
  for (const Case& c : cases) {
    const auto close = PairsTooClose(classic, c.vision);
    EXPECT_NE(std::find(close.begin(), close.end(), c.pair), close.end())
        << VisionName(c.vision) << " " << c.pair;
  }
  EXPECT_EQ(PairsTooClose(classic, Vision::Normal), std::vector<std::string>{});
}

// A mark is black, lies on the frame only, and leaves the frame's outer edge, and so the panel's
// outline, in its colour.
TEST(ColourMarksTest, LieOnTheFrameOnlyAndKeepItsOuterEdge) {
  SurfacePtr classic = MakePanelSheet();
  SurfacePtr marked = MakeMarkedPanelSheet();
  for (int kind = 0; kind < 50; ++kind) {
    for (int y = 0; y < TileHeight; ++y) {
      for (int x = 0; x < TileWidth; ++x) {
        const int sx = (kind % 10) * TileWidth + x, sy = (kind / 10) * TileHeight + y;
        const Rgb before = PixelAt(classic.get(), sx, sy), after = PixelAt(marked.get(), sx, sy);
        if (before == after) continue;
        const bool frame = x < 8 || x > 43 || y < 8 || y > 45;
        const bool edge = x == 0 || y == 0 || x == TileWidth - 1 || y == TileHeight - 1;
        ASSERT_TRUE(frame && !edge && after == Colour::Black)
            << "kind " << kind << " " << x << "," << y;
      }
    }
  }
  // The burst tile and the unused tiles are not panels: they stay as they are.
  for (int y = 5 * TileHeight; y < PanelSheetHeight; ++y) {
    for (int x = 0; x < PanelSheetWidth; ++x) {
      ASSERT_EQ(PixelAt(classic.get(), x, y), PixelAt(marked.get(), x, y)) << x << "," << y;
    }
  }
}

TEST(ColourMarksTest, NoTwoColoursShareTheirBars) {
  for (int a = 0; a < SheetColumns; ++a) {
    EXPECT_NE(ColourMarks[a].bars, 0u) << ColourNames[a];
    for (int b = a + 1; b < SheetColumns; ++b) {
      EXPECT_NE(ColourMarks[a].bars, ColourMarks[b].bars)
          << ColourNames[a] << "/" << ColourNames[b];
    }
  }
}

TEST(ColourMarksTest, ThePainterDrawsThemOnlyWhileTheyAreOn) {
  const auto classic = DrawnPanels(false);
  const auto marked = DrawnPanels(true);
  SurfacePtr sheet = MakeMarkedPanelSheet();
  for (int kind : {0, 27, 49}) {
    EXPECT_NE(classic[kind], marked[kind]) << kind;
    EXPECT_EQ(marked[kind][1 * TileWidth + 1], Colour::Black) << kind;  // the letter's first pixel
  }
  StagePainter painter;
  EXPECT_FALSE(painter.ColourMarks());
  painter.SetColourMarks(true);
  painter.SetColourMarks(false);
  GameState s;
  s.ShotX = 0;
  s.ShotY = 0;
  s.ShotKind = 7;
  painter.DrawShot(s);
  EXPECT_EQ(PixelAt(painter.Stage(), 1, 1), PanelColours[7]) << "marks still drawn after off";
}

}  // namespace
}  // namespace kerovan::view
