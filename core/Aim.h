// Where the board's columns lie across the stage, for aiming the cannon with a pointer: the column
// under a stage x, and the column the cannon stands under.
#pragma once

#include <cstdint>
#include <optional>

#include "core/GameState.h"
#include "core/Layout.h"

namespace kerovan {

// Each column owns the strip of its tile and half the gap to either neighbour, so that the strips
// meet without a hole; left of column 12's strip and right of column 0's there is no column.
constexpr int32_t ColumnStripRightEdge = RightColumnX + TileWidth + (CellStep - TileWidth) / 2;

constexpr std::optional<int32_t> ColumnUnder(int32_t stageX) {
  if (stageX >= ColumnStripRightEdge) return std::nullopt;
  const int32_t column = (ColumnStripRightEdge - 1 - stageX) / CellStep;
  if (column >= PlayColumns) return std::nullopt;
  return column;
}

// The column the cannon fires into from `cannonX` (one of its thirteen places).
constexpr int32_t CannonColumn(int32_t cannonX) { return (CannonXFor(0) - cannonX) / CellStep; }

}  // namespace kerovan
