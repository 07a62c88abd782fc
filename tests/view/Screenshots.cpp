// Writes the README's screenshots, title.png and game.png, into the folder given as argument:
//   build/tests/view/kerovan-screenshots docs/screenshots
#include <exception>
#include <iostream>
#include <string>

#include "Scenes.h"

int main(int argc, char** argv) {
  using namespace kerovan;
  if (argc != 2) {
    std::cerr << "usage: kerovan-screenshots FOLDER\n";
    return 2;
  }
  try {
    const std::string folder = argv[1];
    view::SceneGame title;
    view::PlayTitleScene(title.game);
    view::WritePng(title.painter.Stage(), (folder + "/title.png").c_str());
    view::SceneGame game;
    view::PlayGameScene(game.game);
    view::WritePng(game.painter.Stage(), (folder + "/game.png").c_str());
  } catch (const std::exception& e) {
    std::cerr << "kerovan-screenshots: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
