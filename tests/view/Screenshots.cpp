// Writes the README's screenshots into the folder given as argument: title.png, game.png,
// marks.png (the same game with the colour marks on), marked-panels.png (the fifty panels with
// their marks, three times their size, a colour a column and a shape a row), and the window over
// the game: paused.png (paused, with the options' hint as the window shows it), volume.png (the
// volume indicator at half volume), name-entry.png (a name typed for the score table) and
// score-table.png (the table, the new game marked), and over the title screen: title-hint.png (the
// options' hint):
//   build/tests/view/kerovan-screenshots docs/screenshots
#include <exception>
#include <iostream>
#include <string>

#include "Scenes.h"
#include "view/ScoresPicture.h"
#include "view/Sheets.h"
#include "view/WindowOverlay.h"

namespace kerovan::view {
namespace {

constexpr int Zoom = 3;

// The sheet's fifty picture tiles, each pixel a Zoom x Zoom block, with a black gap between tiles.
SurfacePtr ZoomedPanels() {
  SurfacePtr sheet = MakeMarkedPanelSheet();
  constexpr int Gap = 4;
  const int width = SheetColumns * (TileWidth + Gap) * Zoom, height = 5 * (TileHeight + Gap) * Zoom;
  SurfacePtr picture = MakeSurface(width, height, "marked panels");
  for (int y = 0; y < height; ++y) {
    const int row = y / Zoom / (TileHeight + Gap), ty = y / Zoom % (TileHeight + Gap);
    for (int x = 0; x < width; ++x) {
      const int column = x / Zoom / (TileWidth + Gap), tx = x / Zoom % (TileWidth + Gap);
      if (tx >= TileWidth || ty >= TileHeight) continue;
      PutPixel(picture.get(), x, y,
               PixelAt(sheet.get(), column * TileWidth + tx, row * TileHeight + ty));
    }
  }
  return picture;
}

void WriteOverlays(SDL_Surface* stage, const std::string& folder) {
  constexpr SDL_Rect WholeStage{0, 0, StageWidth, StageHeight};
  WindowOverlay paused;
  paused.ShowHint(true);
  WritePng(paused.Picture(stage, WholeStage, true), (folder + "/paused.png").c_str());
  WindowOverlay volume;
  volume.ShowVolume(5, 10, false);
  WritePng(volume.Picture(stage, WholeStage, false), (folder + "/volume.png").c_str());
  const ScoresPicture scores;
  WindowOverlay entry;
  entry.ShowPanel(scores.NameEntry(1240, "Ada L", 16));
  WritePng(entry.Picture(stage, WholeStage, false), (folder + "/name-entry.png").c_str());
  WindowOverlay table;
  table.ShowPanel(scores.Table({"The best games",
                                {{2310, "Mirjam", "2026-12-15 19:02", false},
                                 {1240, "Ada L", "2026-12-17 20:31", true},
                                 {980, "Mirjam", "2026-12-16 08:40", false},
                                 {455, "kid #2", "2026-12-16 18:11", false}},
                                "14 games, 23 min, average 610",
                                "Up, Down: choose   Enter: watch it   Esc: close",
                                1,
                                ""}));
  WritePng(table.Picture(stage, WholeStage, false), (folder + "/score-table.png").c_str());
}

void WriteScreenshots(const std::string& folder) {
  SceneGame title;
  PlayTitleScene(title.game);
  WritePng(title.painter.Stage(), (folder + "/title.png").c_str());
  WindowOverlay hint;
  hint.ShowHint(true);
  WritePng(hint.Picture(title.painter.Stage(), {0, 0, StageWidth, StageHeight}, false),
           (folder + "/title-hint.png").c_str());
  SceneGame game;
  PlayGameScene(game.game);
  WritePng(game.painter.Stage(), (folder + "/game.png").c_str());
  SceneGame marked;
  marked.painter.SetColourMarks(true);
  PlayGameScene(marked.game);
  WritePng(marked.painter.Stage(), (folder + "/marks.png").c_str());
  WritePng(ZoomedPanels().get(), (folder + "/marked-panels.png").c_str());
  WriteOverlays(game.painter.Stage(), folder);
}

}  // namespace
}  // namespace kerovan::view

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kerovan-screenshots FOLDER\n";
    return 2;
  }
  try {
    kerovan::view::WriteScreenshots(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "kerovan-screenshots: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
