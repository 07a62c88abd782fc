// The options box: white frame, black inside, one row per line with its cells in columns.
#include "view/OptionsPicture.h"

#include <stdexcept>

#include "core/Layout.h"
#include "platform/Translation.h"

namespace kerovan::view {
namespace {

constexpr int Points = 15;
// The box holds five cell columns: the mark of cell 4 starts at 186 + 4 * 134 - 4 = 718 and ends
// at 846, inside the 860. Below FirstLineY, 19 lines of 27 pixels end at 569, just above the
// message at 570. Nothing here scrolls or clips, so a sixth column or a twentieth line needs other
// sizes.
constexpr int BoxWidth = 860;
constexpr int BoxHeight = 640;
constexpr int Frame = 2;
constexpr int Padding = 16;
constexpr int LineHeight = 27;
constexpr int LabelWidth = 170;
constexpr int CellWidth = 128;
constexpr int CellGap = 6;

constexpr SDL_Color White{255, 255, 255, 255};
constexpr SDL_Color Yellow{255, 255, 0, 255};
constexpr SDL_Color Grey{170, 170, 170, 255};
constexpr Rgb ChosenCell{0, 0, 160};
constexpr Rgb WaitingCell{160, 0, 0};

// Where the box's lines and cells are drawn, in the box.
constexpr int FirstLineY = Padding + LineHeight + LineHeight / 2;
// Column pitch is 128 + 6 = 134, so cell 0 has its text at 186 and cell 1 at 320. Draw and
// OptionsPlaceAt both take columns from here, which keeps clicks and picture in step.
constexpr int CellX(int cell) { return Padding + LabelWidth + cell * (CellWidth + CellGap); }
constexpr int CellMarkLeft = 4;  // the chosen cell's mark starts this far left of its text

SDL_Rect BoxArea() {
  return SDL_Rect{(StageWidth - BoxWidth) / 2, (StageHeight - BoxHeight) / 2, BoxWidth, BoxHeight};
}

}  // namespace

std::optional<OptionsPlace> OptionsPlaceAt(const OptionsView& view, SDL_Point point) {
  const SDL_Rect box = BoxArea();
  const int x = point.x - box.x;
  const int y = point.y - box.y - FirstLineY;
  if (x < 0 || x >= box.w || y < 0) return std::nullopt;
  const int line = y / LineHeight;
  if (line >= static_cast<int>(view.lines.size())) return std::nullopt;
  // In box coordinates the label takes x 16 to 181, cell 0 takes 182 to 309, and 310 to 315 is the
  // gap that belongs to nothing.
  if (x >= Padding && x < CellX(0) - CellMarkLeft) return OptionsPlace{line, -1};
  const int cells = static_cast<int>(view.lines[static_cast<size_t>(line)].cells.size());
  for (int cell = 0; cell < cells; ++cell) {
    const int left = CellX(cell) - CellMarkLeft;
    if (x >= left && x < left + CellWidth) return OptionsPlace{line, cell};
  }
  return std::nullopt;
}

OptionsPicture::OptionsPicture()
    : face_(OpenFace(StageFontFamily, StageFontPackage, Points)),
      box_(MakeSurface(BoxWidth, BoxHeight, "options")) {}

SDL_Rect OptionsPicture::Area() const { return BoxArea(); }

void OptionsPicture::Text(const std::string& text, int x, int y, SDL_Color colour) {
  // RenderText turns an empty text into a space, so an empty cell or message is left out here
  // instead.
  if (text.empty()) return;
  const SurfacePtr label = RenderText(face_.get(), text, colour);
  SDL_Rect at{x, y + (LineHeight - label->h) / 2, 0, 0};
  SDL_BlitSurface(label.get(), nullptr, box_.get(), &at);
}

void OptionsPicture::Draw(const OptionsView& view) {
  SDL_Surface* box = box_.get();
  // The box surface is reused, so its whole area is repainted before any text, covering what the
  // last Draw left.
  DrawFramedBox(box, {0, 0, BoxWidth, BoxHeight}, Frame);
  Text(platform::Tr("Options"), Padding, Padding, Yellow);
  for (size_t cell = 0; cell < view.headings.size(); ++cell) {
    Text(view.headings[cell], CellX(static_cast<int>(cell)), Padding, Grey);
  }
  int y = FirstLineY;
  for (size_t line = 0; line < view.lines.size(); ++line, y += LineHeight) {
    const bool chosen = static_cast<int>(line) == view.chosenLine;
    const OptionsLine& options = view.lines[line];
    Text(options.label, Padding, y, chosen ? Yellow : White);
    for (size_t cell = 0; cell < options.cells.size(); ++cell) {
      const int x = CellX(static_cast<int>(cell));
      if (chosen && static_cast<int>(cell) == view.chosenCell) {
        // The mark goes down before the text, which would be hidden otherwise. It covers the same
        // width that OptionsPlaceAt accepts, and is a pixel short at top and bottom so that it
        // stays inside its line.
        FillRect(box, {x - CellMarkLeft, y + 1, CellWidth, LineHeight - 2},
                 view.waiting ? WaitingCell : ChosenCell);
      }
      const std::string text = chosen && static_cast<int>(cell) == view.chosenCell && view.waiting
                                   ? platform::Tr("press...")
                                   : options.cells[cell];
      Text(text, x, y, White);
    }
  }
  Text(view.message, Padding, BoxHeight - Padding - 2 * LineHeight, Yellow);
  Text(view.help, Padding, BoxHeight - Padding - LineHeight, Grey);
}

void OptionsPicture::Blit(SDL_Surface* picture) const {
  // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so it gets a
  // local copy.
  SDL_Rect at = Area();
  SDL_BlitSurface(box_.get(), nullptr, picture, &at);
}

}  // namespace kerovan::view
