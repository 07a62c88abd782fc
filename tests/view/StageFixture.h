// A painter with its stage, a board laid out at rest, and helpers to read and compare stage pixels.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/GameState.h"
#include "core/Layout.h"
#include "view/Sheets.h"
#include "view/StagePainter.h"
#include "view/Surface.h"

namespace kerovan::view {

class StageFixture : public ::testing::Test {
 protected:
  StageFixture() {
    s_.RowCount = BoardRows;
    s_.ColCount = BoardColumns;
    for (int row = 0; row < BoardRows; ++row) {
      for (int col = 0; col < BoardColumns; ++col) {
        s_.Cells[row][col] =
            Cell{RightColumnX - CellStep * col, BottomRowY - CellStep * row, NoPanel};
      }
    }
  }

  Rgb At(int x, int y) { return PixelAt(painter_.Stage(), x, y); }

  // The sheet pixel of kind `kind` at (x, y) inside its tile.
  Rgb TilePixel(int kind, int x, int y) {
    return PixelAt(sheet_.get(), (kind % 10) * TileWidth + x, (kind / 10) * TileHeight + y);
  }

  std::vector<uint32_t> Snapshot() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < StageHeight; ++y) {
      const uint32_t* row = PixelRow(painter_.Stage(), y);
      pixels.insert(pixels.end(), row, row + StageWidth);
    }
    return pixels;
  }

  StagePainter painter_;
  GameState s_;
  SurfacePtr sheet_ = MakePanelSheet();
};

}  // namespace kerovan::view
