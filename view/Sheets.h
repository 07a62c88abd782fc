// The sprite pictures, drawn by our own code at start-up: the panel sheet (ten colours by five
// shapes, and the burst tile) and its twin with the colour marks, the cannon and the limit-line
// segment.
#pragma once

#include "core/Layout.h"
#include "view/Surface.h"

namespace kerovan::view {

constexpr int SheetColumns = 10;
constexpr int SheetRows = 6;
constexpr int PanelSheetWidth = TileWidth * SheetColumns;  // 520
constexpr int PanelSheetHeight = TileHeight * SheetRows;   // 324
constexpr int CannonWidth = 76;
constexpr int CannonHeight = 52;
constexpr int LimitSegmentWidth = 32;  // the limit line is drawn as a row of these
constexpr int LimitSegmentHeight = 5;

// The colour of each sheet column, which is the colour part of a panel kind.
extern const Rgb PanelColours[SheetColumns];

// Whether pixel (x, y) of a picture tile belongs to the shape of sheet row `shape` (0..4):
// disc, square, diagonal cross, triangle, star.
bool ShapeCovers(int shape, int x, int y);

// Whether pixel (x, y) of the burst tile is one of its olive strokes.
bool BurstCovers(int x, int y);

SurfacePtr MakePanelSheet();
// The panel sheet with every picture tile's colour mark (view/ColourMarks.h) drawn on its frame.
SurfacePtr MakeMarkedPanelSheet();
SurfacePtr MakeCannon();
SurfacePtr MakeLimitSegment();

}  // namespace kerovan::view
