// The ten colour marks: a letter (or the chequer) and the bars of each colour, and where a bar
// lies. Colours that look alike to someone are given bars on different sides: lime and yellow, aqua
// and white, red and green, maroon and green, blue and maroon are never told apart by one bar
// alone.
#include "view/ColourMarks.h"

#include "core/Layout.h"

namespace kerovan::view {

// In the order of PanelColours.
// clang-format off
const std::array<ColourMark, 10> ColourMarks = {{
    // blue: B
    {{"#####.",
      "##..##",
      "##..##",
      "#####.",
      "##..##",
      "##..##",
      "#####."},
     Bar::Top | Bar::Bottom},
    // maroon: M
    {{"##...##",
      "###.###",
      "#######",
      "##.#.##",
      "##...##",
      "##...##",
      "##...##"},
     Bar::Bottom | Bar::Left},
    // lime: L
    {{"##....",
      "##....",
      "##....",
      "##....",
      "##....",
      "##....",
      "######"},
     Bar::Bottom},
    // green: G
    {{".####.",
      "##..##",
      "##....",
      "##.###",
      "##..##",
      "##..##",
      ".#####"},
     Bar::Top | Bar::Right},
    // red: R
    {{"#####.",
      "##..##",
      "##..##",
      "#####.",
      "##.##.",
      "##..##",
      "##..##"},
     Bar::Top | Bar::Left},
    // grey: a chequer
    {{"#.#.#.",
      ".#.#.#",
      "#.#.#.",
      ".#.#.#",
      "#.#.#.",
      ".#.#.#",
      "#.#.#."},
     Bar::Right | Bar::Bottom},
    // fuchsia: F
    {{"######",
      "##....",
      "##....",
      "#####.",
      "##....",
      "##....",
      "##...."},
     Bar::Left | Bar::Right},
    // yellow: Y
    {{"##..##",
      "##..##",
      ".####.",
      "..##..",
      "..##..",
      "..##..",
      "..##.."},
     Bar::Top},
    // aqua: A
    {{".####.",
      "##..##",
      "##..##",
      "######",
      "##..##",
      "##..##",
      "##..##"},
     Bar::Right},
    // white: W
    {{"##...##",
      "##...##",
      "##...##",
      "##.#.##",
      "#######",
      "###.###",
      "##...##"},
     Bar::Left},
}};
// clang-format on

namespace {

// The frame is 8 pixels wide; a bar is its middle two, and keeps two pixels away from the corner
// squares, where the letter stands.
constexpr int BarNear = 3, BarFar = 4;  // across the frame, from the tile's outer edge
constexpr int BarStart = 10;            // along a side, from the tile's edge
constexpr int TileRight = TileWidth - 1, TileBottom = TileHeight - 1;

bool GlyphCovers(const ColourMark& mark, int x, int y) {
  const int row = y - 1, column = x - 1;
  if (row < 0 || row >= GlyphRows || column < 0) return false;
  const std::string_view line = mark.glyph[static_cast<size_t>(row)];
  return column < static_cast<int>(line.size()) && line[static_cast<size_t>(column)] == '#';
}

bool Across(int d) { return d >= BarNear && d <= BarFar; }

bool BarCovers(unsigned bars, int x, int y) {
  const bool alongTop = x >= BarStart && x <= TileRight - BarStart;
  const bool alongSide = y >= BarStart && y <= TileBottom - BarStart;
  return ((bars & Bar::Top) && alongTop && Across(y)) ||
         ((bars & Bar::Bottom) && alongTop && Across(TileBottom - y)) ||
         ((bars & Bar::Left) && alongSide && Across(x)) ||
         ((bars & Bar::Right) && alongSide && Across(TileRight - x));
}

}  // namespace

bool MarkCovers(int colour, int x, int y) {
  const ColourMark& mark = ColourMarks[static_cast<size_t>(colour)];
  return GlyphCovers(mark, x, y) || BarCovers(mark.bars, x, y);
}

}  // namespace kerovan::view
