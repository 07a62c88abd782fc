// What follows a match: the burst tiles, the removal with the drop of the panels above, the points,
// and the column pass that takes emptied columns out of play.
#include "core/Game.h"
#include "core/Shapes.h"

namespace kerovan {

namespace {
constexpr int32_t ColumnBonus = 3000;
// Rows above 7 are always empty, so a drop fills the top of its column with NoPanel.
constexpr int32_t LastDroppedRow = 11;
}  // namespace

void Game::MarkMatch() {
  shell_.Play(Cue::HyuCue);
  if (const ShapeRule* rule = FindShapeRule(s_.MatchShape)) {
    for (int32_t i = 0; i < rule->cellCount; ++i) {
      s_.Cells[s_.MatchRow[i]][s_.MatchCol[i]].Kind = BurstKind;
    }
  }
  s_.MatchFound = 0;
  s_.FlashPending = 1;
}

void Game::DropCells(int32_t col, int32_t startRow, int32_t count) {
  for (int32_t row = startRow; row <= LastDroppedRow; ++row) {
    s_.Cells[row][col].Kind = s_.Cells[row + count][col].Kind;
  }
}

// Removes the recorded positions, whatever stands there now: a landing since the scan may have
// pushed the matched panels up under them.
void Game::CollapseMatch() {
  const ShapeRule* rule = FindShapeRule(s_.MatchShape);
  if (rule == nullptr) return;
  for (int32_t i = 0; i < rule->dropCount; ++i) {
    const Drop& drop = rule->drops[i];
    DropCells(s_.MatchCol[drop.entry], s_.MatchRow[drop.entry], drop.count);
  }
  s_.Score += rule->points;
}

// One pass from the right: an empty column leaves play and the columns to its left close up. The
// column that moves into the examined place is not looked at again in the same pass.
void Game::RemoveEmptyColumns() {
  for (int32_t p = 0; p < s_.LiveColumns; ++p) {
    if (s_.Cells[0][p].Kind != NoPanel) continue;
    s_.LiveColumns -= 1;
    s_.Score += ColumnBonus;
    shell_.Play(Cue::ShiftCue);
    for (int32_t col = p; col <= s_.LiveColumns; ++col) {
      for (int32_t row = 0; row < PlayRows; ++row) {
        s_.Cells[row][col].Kind = s_.Cells[row][col + 1].Kind;
      }
    }
  }
}

}  // namespace kerovan
