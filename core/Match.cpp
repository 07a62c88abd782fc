// Match detection: the first of the seven shapes, in their fixed order, whose cells all hold the
// same kind; `BurstKind` counts like any picture, an empty cell never matches.
#include "core/Game.h"
#include "core/Shapes.h"

namespace kerovan {

const ShapeRule* FindShapeRule(int32_t code) {
  for (const ShapeRule& rule : ShapeRules) {
    if (rule.code == code) return &rule;
  }
  return nullptr;
}

namespace {
struct Extent {
  int32_t rows;
  int32_t cols;
};

Extent ExtentOf(const ShapeRule& rule) {
  Extent e{0, 0};
  for (int32_t i = 0; i < rule.cellCount; ++i) {
    if (rule.cells[i].row > e.rows) e.rows = rule.cells[i].row;
    if (rule.cells[i].col > e.cols) e.cols = rule.cells[i].col;
  }
  return e;
}

bool MatchesAt(const GameState& s, const ShapeRule& rule, int32_t row, int32_t col) {
  const int32_t kind = s.Cells[row + rule.cells[0].row][col + rule.cells[0].col].Kind;
  if (kind == NoPanel) return false;
  for (int32_t i = 1; i < rule.cellCount; ++i) {
    if (s.Cells[row + rule.cells[i].row][col + rule.cells[i].col].Kind != kind) return false;
  }
  return true;
}

void Record(GameState& s, const ShapeRule& rule, int32_t row, int32_t col) {
  for (int32_t i = 0; i < rule.cellCount; ++i) {
    s.MatchRow[i] = row + rule.cells[i].row;
    s.MatchCol[i] = col + rule.cells[i].col;
  }
  s.MatchShape = rule.code;
  s.MatchFound = 1;
}

// Tries every anchor at which the whole shape lies on the playfield; lower rows first (higher rows
// first for the searches that run downward), and within a row the rightmost column first.
bool FindShape(GameState& s, const ShapeRule& rule) {
  const Extent e = ExtentOf(rule);
  const int32_t lastRow = PlayRows - 1 - e.rows;
  const int32_t lastCol = PlayColumns - 1 - e.cols;
  for (int32_t step = 0; step <= lastRow; ++step) {
    const int32_t row = rule.rowsDownward ? lastRow - step : step;
    for (int32_t col = 0; col <= lastCol; ++col) {
      if (MatchesAt(s, rule, row, col)) {
        Record(s, rule, row, col);
        return true;
      }
    }
  }
  return false;
}
}  // namespace

void Game::ScanForMatch() {
  for (const ShapeRule& rule : ShapeRules) {
    if (FindShape(s_, rule)) return;
  }
}

}  // namespace kerovan
