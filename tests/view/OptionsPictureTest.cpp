// Where a click on the options box lands: every pixel of a chosen cell's mark, drawn by the box
// itself, is that cell; a line's label is the line; the gaps, the space under the lines and the
// outside of the box are nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/Layout.h"
#include "view/OptionsPicture.h"

namespace kerovan::view {
namespace {

constexpr Rgb ChosenMark{0, 0, 160};
constexpr int ActionLines = 10, Cells = 5, Lines = 15;

OptionsView ViewChoosing(int line, int cell) {
  OptionsView view;
  view.headings = {"Key", "Key", "Key", "Gamepad", "Gamepad"};
  for (int i = 0; i < Lines; ++i) {
    view.lines.push_back({"Line " + std::to_string(i), {}});
    const int cells = i < ActionLines ? Cells : (i < Lines - 1 ? 1 : 0);
    for (int c = 0; c < cells; ++c) view.lines.back().cells.push_back("x");
  }
  view.chosenLine = line;
  view.chosenCell = cell;
  return view;
}

// The bounds of the pixels of `colour` in `area` of `picture`.
SDL_Rect BoundsOf(SDL_Surface* picture, const SDL_Rect& area, Rgb colour) {
  int left = area.x + area.w, top = area.y + area.h, right = -1, bottom = -1;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      if (!(PixelAt(picture, x, y) == colour)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

TEST(OptionsPlaceAt, AChosenCellsMarkIsThatCellAndALabelItsLine) {
  OptionsPicture picture;
  SurfacePtr stage = MakeSurface(StageWidth, StageHeight, "stage");
  const SDL_Rect box = picture.Area();
  const struct { int line, cell; } chosen[] = {{0, 0}, {0, 4}, {2, 3}, {9, 1}, {10, 0}, {13, 0}};
  for (const auto& c : chosen) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << " cell " << c.cell);
    const OptionsView view = ViewChoosing(c.line, c.cell);
    picture.Draw(view);
    picture.Blit(stage.get());
    const SDL_Rect mark = BoundsOf(stage.get(), box, ChosenMark);
    ASSERT_GT(mark.w, 20) << "no mark drawn";
    for (const SDL_Point corner :
         {SDL_Point{mark.x, mark.y}, SDL_Point{mark.x + mark.w - 1, mark.y},
          SDL_Point{mark.x, mark.y + mark.h - 1},
          SDL_Point{mark.x + mark.w - 1, mark.y + mark.h - 1}}) {
      const std::optional<OptionsPlace> place = OptionsPlaceAt(view, corner);
      ASSERT_TRUE(place) << corner.x << ", " << corner.y;
      EXPECT_EQ(place->line, c.line);
      EXPECT_EQ(place->cell, c.cell);
    }
    // the label, left of the cells, at the mark's height
    const std::optional<OptionsPlace> label =
        OptionsPlaceAt(view, SDL_Point{box.x + 20, mark.y + mark.h / 2});
    ASSERT_TRUE(label);
    EXPECT_EQ(label->line, c.line);
    EXPECT_EQ(label->cell, -1);
    // just right of the mark: the gap before the next cell, or past the last
    EXPECT_EQ(OptionsPlaceAt(view, SDL_Point{mark.x + mark.w + 1, mark.y + 3}), std::nullopt);
  }
  const OptionsView view = ViewChoosing(0, 0);
  for (const SDL_Point nowhere :
       {SDL_Point{box.x - 1, box.y + box.h / 2}, SDL_Point{box.x + box.w, box.y + 100},
        SDL_Point{box.x + 20, box.y + 10}, SDL_Point{box.x + 20, box.y + box.h - 10}}) {
    EXPECT_EQ(OptionsPlaceAt(view, nowhere), std::nullopt) << nowhere.x << ", " << nowhere.y;
  }
}

}  // namespace
}  // namespace kerovan::view
