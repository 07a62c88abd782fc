// Key routing: each key of the table to its command or cannon action; every other key does
// nothing. The start and exit commands live here too, as only keys give them.
#include "core/Game.h"

namespace kerovan {

void Game::KeyDown(uint16_t key) {
  switch (key) {
    case Key::Enter:
      StartCommand();
      break;
    case Key::Esc:
      ExitCommand();
      break;
    case Key::Space:
    case Key::Up:
    case Key::X:
      FireShot();
      break;
    case Key::Left:
    case Key::Z:
      MoveCannonLeft();
      break;
    case Key::Right:
    case Key::C:
      MoveCannonRight();
      break;
    default:
      break;
  }
}

// Only from the title screen: the title music gives way to the game music, which then loops for
// the rest of the run.
void Game::StartCommand() {
  if (s_.Playing != 0) return;
  shell_.Stop(Cue::TitleMusic);
  shell_.Rewind(Cue::TitleMusic);
  shell_.Play(Cue::GameMusic);
  NewGame();
}

void Game::ExitCommand() {
  shell_.Play(Cue::ClickCue);
  s_.Closed = 1;
  shell_.CloseMainWindow();
}

}  // namespace kerovan
