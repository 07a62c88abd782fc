// The colour marks, which F2 puts on every panel: signs that tell the ten colours apart without
// colour, drawn in black on the panel's frame so that the shape inside stays whole. Each colour has
// its initial in the frame's top-left corner (grey, whose G is green's, has a chequer there) and a
// set of bars along the middle of the frame's sides that no other colour has.
#pragma once

#include <array>
#include <string_view>

namespace kerovan::view {

// The sides of the frame that can carry a bar, as bits of ColourMark::bars.
struct Bar {
  static constexpr unsigned Top = 1;
  static constexpr unsigned Right = 2;
  static constexpr unsigned Bottom = 4;
  static constexpr unsigned Left = 8;
};

constexpr int GlyphRows = 7;

struct ColourMark {
  // Rows of '#' (black) and '.' (the frame's colour), placed one pixel in from the tile's
  // top-left corner.
  std::array<std::string_view, GlyphRows> glyph;
  unsigned bars;
};

// The mark of each sheet column, in the order of PanelColours.
extern const std::array<ColourMark, 10> ColourMarks;

// Whether pixel (x, y) of a picture tile belongs to the mark of sheet column `colour` (0..9).
bool MarkCovers(int colour, int x, int y);

}  // namespace kerovan::view
