// Start-up of the main window and the deal of a new game.
#include "core/Game.h"
#include "core/Layout.h"

namespace kerovan {

namespace {
// At 3 rows the deal uses 3 * 13 = 39 of the 50 entries of StartOrder; a fourth row would need 52
// and read past its end.
constexpr int32_t StartingRows = 3;
}  // namespace

void Game::SetTimers(bool frameTimer, bool countdownTimer) {
  s_.Timer1Enabled = frameTimer ? 1 : 0;
  s_.Timer2Enabled = countdownTimer ? 1 : 0;
  shell_.SetTimers(frameTimer, countdownTimer);
}

// The window's timers exist switched on before the run is set up; the title music starts last.
void Game::CreateMainWindow() {
  SetTimers(true, true);
  SetUpRun();
  shell_.Play(Cue::TitleMusic);
}

void Game::SetUpRun() {
  ReadHighScore();
  shell_.OpenPlayers();
  painter_.FillStage(Fill::Black);
  s_.Playing = 0;
  ResetCountdown();
}

namespace {
void FillDeck(GameState& s) {
  for (int32_t kind = 0; kind < PictureKinds; ++kind) {
    // Kind k fills places 123 * k to 123 * k + 122, so kind 49 ends at 6149, the last place of the
    // deck.
    for (int32_t copy = 0; copy < CopiesPerKind; ++copy) s.Deck[CopiesPerKind * kind + copy] = kind;
  }
}

void FillStartOrder(GameState& s) {
  for (int32_t i = 0; i < StartOrderSize; ++i) s.StartOrder[i] = i;
}

// Three rows of thirteen different panels; everything else, column 13 included, is empty.
void LayStartingRows(GameState& s) {
  for (int32_t row = 0; row < StartingRows; ++row) {
    for (int32_t col = 0; col < PlayColumns; ++col) {
      s.Cells[row][col].Kind = s.StartOrder[PlayColumns * row + col];
    }
  }
  for (int32_t row = StartingRows; row < s.RowCount; ++row) {
    for (int32_t col = 0; col < s.ColCount; ++col) s.Cells[row][col].Kind = NoPanel;
  }
  // RemoveEmptyColumns copies column 13 into column 12 while all columns are live, so a panel here
  // would slide into play.
  for (int32_t row = 0; row < s.RowCount; ++row) s.Cells[row][PlayColumns].Kind = NoPanel;
}

void PlaceCells(GameState& s) {
  for (int32_t row = 0; row < s.RowCount; ++row) {
    for (int32_t col = 0; col < s.ColCount; ++col) {
      // Columns run leftward and rows upward: column 12 stands at x = 810 - 768 = 42, row 7 at y =
      // 480 - 448 = 32.
      s.Cells[row][col].X = s.OriginX - CellStep * col;
      s.Cells[row][col].Y = s.OriginY - CellStep * row;
    }
  }
}
}  // namespace

void Game::NewGame() {
  ReadHighScore();
  s_.Playing = 1;
  s_.CannonX = StartCannonX;
  s_.CannonY = CannonTop;
  // 414 + 12 = 426 = 810 - 64 * 6, so the first shot stands under column 6.
  s_.ShotX = s_.CannonX + ShotInCannonDX;
  s_.ShotY = s_.CannonY + ShotInCannonDY;
  s_.ShotSpeed = StartShotSpeed;
  s_.RowCount = BoardRows;
  s_.ColCount = BoardColumns;
  s_.DeckIndex = 0;
  s_.ShotFlying = 0;
  s_.OriginX = RightColumnX;
  s_.OriginY = BottomRowY;
  s_.LandY = s_.OriginY;
  s_.LiveColumns = PlayColumns;
  s_.MatchFound = 0;
  s_.FlashPending = 0;
  s_.CollapsePending = 0;
  s_.MatchRow.fill(-1);
  s_.MatchCol.fill(-1);
  s_.MatchShape = NoShape;
  s_.Score = 0;
  s_.GameIsOver = 0;
  // Both shuffles draw from this one seeded sequence, the deck first; swapping them, or drawing in
  // between, would change the deal a seed gives.
  SeedRandom();
  FillDeck(s_);
  ShuffleDeck();
  FillStartOrder(s_);
  ShuffleStartOrder();
  LayStartingRows(s_);
  PlaceCells(s_);
  // A game over has switched both timers off, so a further game needs them started again.
  SetTimers(true, true);
}

}  // namespace kerovan
