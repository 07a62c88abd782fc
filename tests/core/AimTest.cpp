// Aiming with a pointer: which board column lies under a stage x, and which column the cannon
// stands under, checked against where the rules put the tiles and the cannon's panel.
#include <optional>

#include "CoreFixture.h"
#include "core/Aim.h"

namespace kerovan::testing {
namespace {

class AimTest : public CoreTest {};

// Every pixel of a tile is its column; the gap between two tiles is split between them, with no
// pixel of the field left to no column; left and right of the field there is none.
TEST_F(AimTest, EachTilesPixelsAndHalfOfEachGapAreItsColumn) {
  StartGame();
  const int32_t gap = CellStep - TileWidth;
  for (int32_t col = 0; col < PlayColumns; ++col) {
    const int32_t left = s_.Cells[0][col].X;
    for (int32_t x = left; x < left + TileWidth; ++x) {
      ASSERT_EQ(ColumnUnder(x), col) << "x " << x;
    }
    EXPECT_EQ(ColumnUnder(left - gap / 2), col) << "left edge of column " << col;
    EXPECT_EQ(ColumnUnder(left + TileWidth + gap / 2 - 1), col) << "right edge of column " << col;
  }
  const int32_t fieldLeft = s_.Cells[0][PlayColumns - 1].X - gap / 2;
  const int32_t fieldRight = s_.Cells[0][0].X + TileWidth + gap / 2;
  for (const int32_t x : {fieldLeft - 1, 0, -5, fieldRight, StageWidth - 1, StageWidth + 40}) {
    EXPECT_EQ(ColumnUnder(x), std::nullopt) << "x " << x;
  }
}

// Walked by the rules' own keys from one end to the other, the cannon's panel always lies right
// under the column CannonColumn names.
TEST_F(AimTest, TheCannonsColumnIsTheOneItsPanelLiesUnder) {
  StartGame();
  for (int i = 0; i < PlayColumns; ++i) game_.KeyDown(Key::Right);
  int32_t seen = 0;
  for (int i = 0; i < PlayColumns + 2; ++i) {
    Frames(1);
    const int32_t col = CannonColumn(s_.CannonX);
    ASSERT_GE(col, 0);
    ASSERT_LT(col, PlayColumns);
    EXPECT_EQ(s_.ShotX, s_.Cells[0][col].X) << "cannon at " << s_.CannonX;
    EXPECT_EQ(col, seen) << "cannon at " << s_.CannonX;
    if (seen < PlayColumns - 1) ++seen;
    game_.KeyDown(Key::Left);
  }
}

}  // namespace
}  // namespace kerovan::testing
