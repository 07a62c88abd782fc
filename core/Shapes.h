// The seven shapes a match can take, as data: their cells relative to the anchor (the lowest row
// and the rightmost column of the shape), the order of the search, how a match of each is removed
// and what it scores.
#pragma once

#include <array>
#include <cstdint>

#include "core/GameState.h"

namespace kerovan {

struct CellOffset {
  int32_t row;
  int32_t col;
};

// One drop of a removal: the column and start row of record entry `entry`, `count` cells.
struct Drop {
  int32_t entry;
  int32_t count;
};

struct ShapeRule {
  Shape code;
  int32_t cellCount;
  std::array<CellOffset, 4> cells;  // also the order of the match record
  bool rowsDownward;                // the search takes the anchor rows from the top down
  int32_t dropCount;
  std::array<Drop, 3> drops;
  int32_t points;
};

// In the order of the search: every position of a shape is tried before the next shape.
inline constexpr std::array<ShapeRule, 7> ShapeRules = {{
    {ShapeTee, 4, {{{1, 0}, {1, 1}, {1, 2}, {0, 1}}}, false, 3, {{{0, 1}, {3, 2}, {2, 1}}}, 400},
    {ShapeRow3, 3, {{{0, 0}, {0, 1}, {0, 2}}}, false, 3, {{{0, 1}, {1, 1}, {2, 1}}}, 300},
    {ShapeColumn3, 3, {{{0, 0}, {1, 0}, {2, 0}}}, false, 1, {{{0, 3}}}, 300},
    {ShapeHookA, 3, {{{1, 0}, {1, 1}, {0, 1}}}, false, 2, {{{0, 1}, {2, 2}}}, 300},
    {ShapeHookB, 3, {{{0, 0}, {1, 0}, {1, 1}}}, false, 2, {{{0, 2}, {2, 1}}}, 300},
    {ShapeRow2, 2, {{{0, 0}, {0, 1}}}, true, 2, {{{0, 1}, {1, 1}}}, 200},
    {ShapeColumn2, 2, {{{0, 0}, {1, 0}}}, false, 1, {{{0, 2}}}, 200},
}};

const ShapeRule* FindShapeRule(int32_t code);  // nullptr for NoShape

}  // namespace kerovan
