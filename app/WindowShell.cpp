// Connecting a shell to the window and the gate: the music's ends go to the rules.
#include "app/WindowShell.h"

#include "app/RulesGate.h"

namespace kerovan::app {

void WindowShell::Connect(RulesGate& rules, ShellWindow& window) {
  rules_ = &rules;
  window_ = &window;
  players_.OnEnded(Cue::GameMusic, [this] { rules_->GameMusicEnded(); });
  players_.OnEnded(Cue::TitleMusic, [this] { rules_->TitleMusicEnded(); });
}

}  // namespace kerovan::app
