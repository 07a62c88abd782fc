// The player's side: the cannon, firing, the flight of the shot and its landing, which pushes the
// whole column up by one row.
#include "core/Game.h"
#include "core/Layout.h"

namespace kerovan {

namespace {
constexpr int32_t CatchMargin = 24;  // a column catches a shot within 24 pixels of its x
constexpr int32_t CatchHeight = 42;  // ... once the shot's top is above LandY + 42
}  // namespace

// The deck is not refilled during a game; past its last entry the cannon starts over from the
// first.
void Game::AdvanceDeck() {
  s_.DeckIndex += 1;
  if (s_.DeckIndex >= DeckSize) s_.DeckIndex = 0;
}

// Fires whatever the cannon holds; tests nothing, so a second fire while a shot flies passes over
// one deck entry.
void Game::FireShot() {
  AdvanceDeck();
  s_.ShotFlying = 1;
  shell_.Play(Cue::ShotCue);
  ResetCountdown();
}

// A fresh quiet spell: the countdown is hidden and starts over.
void Game::ResetCountdown() {
  s_.IdleCount = IdleStart;
  s_.Countdown = CountdownStart;
  s_.IdleRunning = 1;
  s_.CountdownRunning = 0;
}

void Game::MoveCannonLeft() {
  if (s_.CannonX >= CannonLeftBound) s_.CannonX -= CellStep;
}

void Game::MoveCannonRight() {
  if (s_.CannonX <= CannonRightBound) s_.CannonX += CellStep;
}

void Game::MoveShot() {
  if (s_.ShotFlying == 1) s_.ShotY -= s_.ShotSpeed;
  if (s_.ShotFlying == 0) {
    s_.ShotX = s_.CannonX + ShotInCannonDX;
    s_.ShotKind = s_.Deck[s_.DeckIndex];
  }
}

// A shot whose bottom edge has passed the limit line has missed every column: it stops there and
// the next frame ends the game.
void Game::CheckMiss() {
  if (s_.ShotY + TileHeight < LimitLineY) {
    s_.ShotSpeed = 0;
    s_.GameIsOver = 1;
  }
}

namespace {
bool CatchesShot(const GameState& s, int32_t col) {
  const int32_t x = s.OriginX - CellStep * col;
  return s.Cells[0][col].Kind >= 0 && s.ShotX < x + CatchMargin && x - CatchMargin < s.ShotX &&
         s.ShotY < s.LandY + CatchHeight;
}
}  // namespace

// A column that catches the shot rises with it; once the shot is above the bottom row it joins
// the column as its new bottom panel and every panel moves up one row.
void Game::LandShot() {
  for (int32_t col = 0; col < PlayColumns; ++col) {
    if (!CatchesShot(s_, col)) continue;
    for (int32_t row = 0; row < PlayRows; ++row) s_.Cells[row][col].Y -= s_.ShotSpeed;
    if (s_.ShotY >= s_.LandY) continue;
    shell_.Play(Cue::StickCue);
    s_.ShotX = s_.CannonX + ShotInCannonDX;
    s_.ShotY = s_.CannonY + ShotInCannonDY;
    s_.ShotFlying = 0;
    for (int32_t row = PlayRows - 1; row >= 1; --row) {
      s_.Cells[row][col].Y = s_.LandY - CellStep * row;
      s_.Cells[row][col].Kind = s_.Cells[row - 1][col].Kind;
    }
    s_.Cells[0][col].Y = s_.LandY;
    s_.Cells[0][col].Kind = s_.ShotKind;
  }
}

}  // namespace kerovan
