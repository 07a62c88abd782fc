// Where things stand on the stage and how long things take: the numbers that the rules and the
// drawing share, each named once. Positions are stage pixels, y growing downward.
#pragma once

#include <chrono>
#include <cstdint>

namespace kerovan {

// The stage: the picture that covers the main window's client area.
constexpr int32_t StageWidth = 1017;
constexpr int32_t StageHeight = 753;

// The board: cells stand one step apart both ways, column 0 at the right, row 0 at the bottom.
constexpr int32_t CellStep = 64;
constexpr int32_t RightColumnX = 810;  // the left edge of column 0's tile
constexpr int32_t BottomRowY = 480;    // the top edge of row 0's tile
// A panel's picture, in a cell, in the cannon or in flight.
constexpr int32_t TileWidth = 52;
constexpr int32_t TileHeight = 54;
// The yellow limit line: a panel above it at a quiet moment, or a shot past it, ends the game.
constexpr int32_t LimitLineY = 88;

// The cannon moves one cell step at a time between its bounds; the panel it holds sits inside it.
constexpr int32_t CannonTop = 664;
constexpr int32_t StartCannonX = 414;      // the middle of the thirteen positions
constexpr int32_t CannonLeftBound = 80;    // from 30 no further left
constexpr int32_t CannonRightBound = 780;  // from 798 no further right
constexpr int32_t ShotInCannonDX = 12;     // the panel in the cannon, from the cannon's corner
constexpr int32_t ShotInCannonDY = -15;
constexpr int32_t StartShotSpeed = 29;  // pixels a frame

// Where the cannon stands to fire into board column `col`: its panel right under the column.
constexpr int32_t CannonXFor(int32_t col) { return RightColumnX - ShotInCannonDX - CellStep * col; }

// The countdown: a quiet spell of whole seconds, then "5" to "1", then the cannon fires itself.
constexpr int32_t IdleStart = 12;
constexpr int32_t CountdownStart = 10;
constexpr int32_t FirstShownDigit = 5;

// The two blocking pauses: a flashed match before it vanishes, and the start of a game over.
constexpr int32_t FlashPauseMs = 800;
constexpr int32_t GameOverPauseMs = 800;

// The two timers: the frame tick at the period the old platform's timer delivered for "as often
// as possible", and the countdown tick.
using FrameTicks = std::chrono::duration<int64_t, std::ratio<1, 64>>;
constexpr FrameTicks FrameTickPeriod{1};
constexpr std::chrono::milliseconds CountdownTickPeriod{1000};

}  // namespace kerovan
