// The fifty panel kinds' pictures as the painter draws them onto the stage, with the colour marks
// off or on, and the colours' names: what the colour separation is measured on.
#pragma once

#include <vector>

#include "core/GameState.h"
#include "view/Sheets.h"
#include "view/StagePainter.h"

namespace kerovan::view {

inline const char* const ColourNames[SheetColumns] = {
    "blue", "maroon", "lime", "green", "red", "grey", "fuchsia", "yellow", "aqua", "white"};

// The tile of each kind 0..49 (shape * 10 + colour), row by row.
inline std::vector<std::vector<Rgb>> DrawnPanels(bool colourMarks) {
  StagePainter painter;
  painter.SetColourMarks(colourMarks);
  GameState s;
  s.ShotX = 100;
  s.ShotY = 100;
  std::vector<std::vector<Rgb>> panels;
  for (int kind = 0; kind < 50; ++kind) {
    painter.FillStage(Fill::Black);
    s.ShotKind = kind;
    painter.DrawShot(s);
    std::vector<Rgb>& tile = panels.emplace_back();
    for (int y = 0; y < TileHeight; ++y) {
      for (int x = 0; x < TileWidth; ++x) {
        tile.push_back(PixelAt(painter.Stage(), s.ShotX + x, s.ShotY + y));
      }
    }
  }
  return panels;
}

}  // namespace kerovan::view
