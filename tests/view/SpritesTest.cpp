// The sprite routines on the stage: cells of every sort of kind, clipping at the stage's edges,
// the cannon with its two extra rows, the shot over the cannon, the board and the limit line.
#include <gtest/gtest.h>

#include "StageFixture.h"

namespace kerovan::view {
namespace {

using SpritesTest = StageFixture;

TEST_F(SpritesTest, StageIsTheGameSizeInTheStageFormat) {
  EXPECT_EQ(painter_.Stage()->w, StageWidth);  // the main window's client area at its first size
  EXPECT_EQ(painter_.Stage()->h, StageHeight);
  EXPECT_EQ(painter_.Stage()->format->format, SDL_PIXELFORMAT_XRGB8888);
}

TEST_F(SpritesTest, CellShowsItsKindsTileAtItsPlace) {
  for (int kind : {0, 49, 50, 23}) {
    painter_.FillStage(Fill::Black);
    s_.Cells[2][3].Kind = kind;  // x 618, y 352
    painter_.DrawCell(s_, 2, 3);
    for (int y = 0; y < TileHeight; ++y) {
      for (int x = 0; x < TileWidth; ++x) {
        ASSERT_EQ(At(618 + x, 352 + y), TilePixel(kind, x, y)) << kind << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(At(617, 352), Colour::Black);
    EXPECT_EQ(At(618 + 52, 352), Colour::Black);
    EXPECT_EQ(At(618, 352 + 54), Colour::Black);
  }
  // The blue disc, the white star, the olive burst.
  s_.Cells[0][0].Kind = 0;
  s_.Cells[0][1].Kind = 49;
  s_.Cells[0][2].Kind = 50;
  for (int col = 0; col < 3; ++col) painter_.DrawCell(s_, 0, col);
  EXPECT_EQ(At(810 + 26, 480 + 27), Colour::Blue);
  EXPECT_EQ(At(810 + 12, 480 + 13), Colour::Black);  // outside the disc, inside the frame
  EXPECT_EQ(At(746 + 26, 480 + 30), Colour::White);
  EXPECT_EQ(At(682 + 25, 480 + 0), Colour::Olive);
}

TEST_F(SpritesTest, EmptyCellLeavesTheStageUntouched) {
  painter_.FillStage(Fill::Blue);
  s_.ShotX = 618;
  s_.ShotY = 300;
  s_.ShotKind = 7;
  painter_.DrawShot(s_);  // something under the empty cell, as a flying shot would be
  const auto before = Snapshot();
  s_.Cells[2][3].Kind = NoPanel;
  painter_.DrawCell(s_, 2, 3);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SpritesTest, CellsAreClippedAtTheStageEdges) {
  painter_.FillStage(Fill::Blue);
  s_.Cells[0][13].Kind = 1;  // x -22: only its tile's x 22..51 can show
  painter_.DrawCell(s_, 0, 13);
  for (int x = 0; x < 30; ++x) ASSERT_EQ(At(x, 480 + 10), TilePixel(1, 22 + x, 10)) << x;
  EXPECT_EQ(At(30, 480 + 10), Colour::Blue);

  s_.Cells[8][5].Kind = 2;  // y -32: only its tile's lower 22 rows show
  painter_.DrawCell(s_, 8, 5);
  for (int y = 0; y < 22; ++y) ASSERT_EQ(At(490 + 4, y), TilePixel(2, 4, 32 + y)) << y;
  EXPECT_EQ(At(490 + 4, 22), Colour::Blue);

  const auto before = Snapshot();
  s_.Cells[9][5].Kind = 3;  // y -96: wholly above the stage
  s_.Cells[179][0].Kind = 3;
  painter_.DrawCell(s_, 9, 5);
  painter_.DrawCell(s_, 179, 0);
  s_.Cells[0][0].X = 1000;  // partly right of the stage
  s_.Cells[0][0].Kind = 4;
  painter_.DrawCell(s_, 0, 0);
  for (int x = 1000; x < StageWidth; ++x) EXPECT_EQ(At(x, 480), TilePixel(4, x - 1000, 0));
  s_.Cells[0][0].Y = 740;  // partly below the stage
  painter_.DrawCell(s_, 0, 0);
  EXPECT_EQ(At(1016, 752), TilePixel(4, 16, 12));
}

TEST_F(SpritesTest, CannonCopyLeavesItsTwoExtraRowsUntouched) {
  painter_.FillStage(Fill::Blue);
  s_.CannonX = 414;
  s_.CannonY = 664;
  painter_.DrawCannon(s_);
  EXPECT_EQ(At(414, 664), Colour::Lime);
  EXPECT_EQ(At(421, 664), Colour::Lime);
  EXPECT_EQ(At(422, 664), Colour::Black);
  EXPECT_EQ(At(481, 708), Colour::Black);
  EXPECT_EQ(At(482, 664), Colour::Lime);
  EXPECT_EQ(At(489, 715), Colour::Lime);
  EXPECT_EQ(At(450, 709), Colour::Lime);  // the bottom bar, y 45..51 of the picture
  EXPECT_EQ(At(490, 700), Colour::Blue);
  EXPECT_EQ(At(413, 700), Colour::Blue);
  for (int x = 414; x < 490; ++x) {
    ASSERT_EQ(At(x, 716), Colour::Blue) << x;
    ASSERT_EQ(At(x, 717), Colour::Blue) << x;
  }
}

TEST_F(SpritesTest, LoadedShotSitsInTheCannonsOpening) {
  painter_.FillStage(Fill::Black);
  s_.CannonX = 414;
  s_.CannonY = 664;
  s_.ShotX = 426;
  s_.ShotY = 649;
  s_.ShotKind = 9;  // white disc, white frame
  painter_.DrawCannon(s_);
  painter_.DrawShot(s_);
  for (int x = 426; x <= 477; ++x)
    ASSERT_EQ(At(x, 700), Colour::White) << x;  // the frame's bottom rows
  for (int x : {422, 425, 478, 481}) EXPECT_EQ(At(x, 700), Colour::Black) << x;
  EXPECT_EQ(At(421, 700), Colour::Lime);
  EXPECT_EQ(At(482, 700), Colour::Lime);
  EXPECT_EQ(At(450, 702), Colour::White);  // the shot's last row lies over the cannon
  EXPECT_EQ(At(450, 703), Colour::Black);
}

TEST_F(SpritesTest, BoardDrawsEveryPanelAndTheFullLimitLine) {
  painter_.FillStage(Fill::Black);
  for (int col = 0; col < PlayColumns; ++col) s_.Cells[0][col].Kind = col;  // row 0 full
  s_.Cells[7][12].Kind = 44;  // row 7 at the left: x 42, y 32
  painter_.DrawBoard(s_);
  for (int col = 0; col < PlayColumns; ++col) {
    EXPECT_EQ(At(810 - 64 * col, 480), PanelColours[col % 10]) << col;
    EXPECT_EQ(At(810 - 64 * col - 1, 480), Colour::Black) << col;  // the 12-pixel gap
  }
  EXPECT_EQ(At(42 + 26, 32 + 27), Colour::Red);
  for (int x = 0; x < StageWidth; ++x) {
    ASSERT_EQ(At(x, 87), Colour::Black) << x;
    for (int y = 88; y <= 92; ++y) ASSERT_EQ(At(x, y), Colour::Yellow) << x << "," << y;
    ASSERT_EQ(At(x, 93), Colour::Black) << x;
  }
  EXPECT_EQ(At(600, 300), Colour::Black);  // empty cells draw nothing
}

TEST_F(SpritesTest, BoardLiesOverWhatWasDrawnBeforeIt) {
  painter_.FillStage(Fill::Black);
  s_.Score = 999999;
  painter_.DrawHud(s_);  // the score's first white cell overlaps column 0 by five pixels
  EXPECT_EQ(At(857, 481), Colour::White);
  s_.Cells[0][0].Kind = 0;
  painter_.DrawBoard(s_);
  EXPECT_EQ(At(857, 481), Colour::Blue);
  EXPECT_EQ(At(862, 481), Colour::White);
}

}  // namespace
}  // namespace kerovan::view
