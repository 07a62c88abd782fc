// The options screen's picture, drawn on the window over the stage (never into it): a framed box
// of lines, each a label and its cells (an action's keys and gamepad inputs, or a setting's
// value), the chosen line and cell marked, a line of help and the last binding's outcome below.
// What the lines say is the application's; this draws them.
#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "view/Fonts.h"
#include "view/Surface.h"

namespace kerovan::view {

struct OptionsLine {
  std::string label;
  std::vector<std::string> cells;
};

struct OptionsView {
  std::vector<std::string> headings;  // over the cells' columns
  std::vector<OptionsLine> lines;
  int chosenLine = 0;
  int chosenCell = 0;    // of the chosen line's cells
  bool waiting = false;  // the chosen cell waits for a key or a button
  std::string message;   // what the last choice did
  std::string help;      // the keys of the screen
};

// A line of the box and a cell of it (-1: the line's label).
struct OptionsPlace {
  int line;
  int cell;
};
// Where `point` of the stage falls in the box drawn for `view`: a line's label or one of its cells;
// none between the columns, above or below the lines, or outside the box.
std::optional<OptionsPlace> OptionsPlaceAt(const OptionsView& view, SDL_Point point);

class OptionsPicture {
 public:
  OptionsPicture();  // opens the stage's face; throws std::runtime_error
  // The box drawn for `view`, kept until the next Draw.
  void Draw(const OptionsView& view);
  // Where the box goes on the stage.
  SDL_Rect Area() const;
  // Copies the box onto `picture` at Area().
  void Blit(SDL_Surface* picture) const;

 private:
  void Text(const std::string& text, int x, int y, SDL_Color colour);

  Face face_;
  SurfacePtr box_;
};

}  // namespace kerovan::view
