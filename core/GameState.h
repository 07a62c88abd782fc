// The whole game state as plain data: the board, the deck, the shot, the cannon, the match record,
// the countdown counters, the scores and the phase flag. Every field is a signed 32-bit integer and
// every flag holds 0 or 1, as the rules expect; the value can be copied, compared and dumped.
#pragma once

#include <array>
#include <cstdint>

namespace kerovan {

// A panel kind: 0..49 a picture (shape * 10 + colour), BurstKind the mark of a matched cell,
// NoPanel an empty cell. A cell is occupied when its kind is 0 or more.
constexpr int32_t NoPanel = -1;
constexpr int32_t BurstKind = 50;
constexpr int32_t PictureKinds = 50;

constexpr int32_t BoardRows = 180;    // rows of Cells; only rows 0..7 ever hold a panel
constexpr int32_t BoardColumns = 14;  // columns of Cells; column 13 stays empty
constexpr int32_t PlayRows = 8;       // rows 0..7: the playfield, row 7 above the limit line
constexpr int32_t PlayColumns = 13;   // columns 0..12: the playfield
constexpr int32_t DeckSize = 6150;    // each picture 123 times
constexpr int32_t CopiesPerKind = 123;
constexpr int32_t StartOrderSize = 50;

// Shape codes of a match; the codes 6 to 10 are not used.
enum Shape : int32_t {
  NoShape = -1,
  ShapeTee = 1,
  ShapeRow3 = 2,
  ShapeColumn3 = 3,
  ShapeHookA = 4,
  ShapeHookB = 5,
  ShapeRow2 = 11,
  ShapeColumn2 = 12,
};

// The state's fields keep the names the game has always given them (the replay dumps and every
// test speak of DeckIndex, ShotY, Cells ...), hence their capitals.
// NOLINTBEGIN(readability-identifier-naming)

// One board cell: the top-left pixel of its tile on the stage, and its panel kind.
struct Cell {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Kind = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct GameState {
  int32_t RowCount = 0;
  int32_t ColCount = 0;
  int32_t DeckIndex = 0;  // the panel in the cannon, the next one to fly
  std::array<int32_t, StartOrderSize> StartOrder{};
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  int32_t LandY = 0;
  int32_t LiveColumns = 0;
  std::array<int32_t, DeckSize> Deck{};
  int32_t ShotSpeed = 0;
  int32_t ShotX = 0;
  int32_t ShotY = 0;
  int32_t ShotFlying = 0;
  int32_t ShotKind = 0;
  int32_t CannonX = 0;
  int32_t CannonY = 0;
  int32_t MatchFound = 0;
  int32_t FlashPending = 0;
  int32_t CollapsePending = 0;
  std::array<int32_t, 4> MatchRow{};
  std::array<int32_t, 4> MatchCol{};
  int32_t IdleCount = 0;
  int32_t Countdown = 0;
  int32_t IdleRunning = 0;
  int32_t CountdownRunning = 0;
  int32_t GameIsOver = 0;
  int32_t MatchShape = 0;
  int32_t HighScore = 0;
  int32_t BestScore = 0;
  Cell Cells[BoardRows][BoardColumns]{};

  // Program-wide values of the old main window, kept here so that the state is one value.
  int32_t Playing = 0;  // 0 title screen, 1 a game has been started; never returns to 0
  int32_t Score = 0;

  // The game's random generator: 1 before any seeding.
  uint32_t RandomState = 1;

  // What the shell has been told: the two timers, and whether the main window has been closed.
  int32_t Timer1Enabled = 0;
  int32_t Timer2Enabled = 0;
  int32_t Closed = 0;

  friend bool operator==(const GameState&, const GameState&) = default;
};

// NOLINTEND(readability-identifier-naming)

}  // namespace kerovan
