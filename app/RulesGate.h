// The one way into the rules. Every event the game receives passes here: the keys (from the
// keyboard and, as the same key codes, from game controllers), both timers, the music players' end
// notifications, and the two values the window hands back to the rules (the clock's second at a
// deal and the game-over dialog's answer). Nothing else in the application calls the rules, so a
// pause can hold input back here and a recording can see all of it here.
#pragma once

#include <cstdint>

#include "core/Game.h"

namespace kerovan::app {

class RulesGate {
 public:
  RulesGate(Shell& shell, Painter& painter) : game_(shell, painter) {}

  const GameState& State() const { return game_.State(); }

  void CreateMainWindow() { game_.CreateMainWindow(); }
  void FrameTick() { game_.FrameTick(); }
  void CountdownTick() { game_.CountdownTick(); }
  void KeyDown(uint16_t key) { game_.KeyDown(key); }
  void GameMusicEnded() { game_.GameMusicEnded(); }
  void TitleMusicEnded() { game_.TitleMusicEnded(); }

  // What the window read or asked on the rules' behalf, on its way to them.
  int64_t ClockSeconds(int64_t seconds) { return seconds; }
  DialogAnswer Answer(DialogAnswer answer) { return answer; }

 private:
  Game game_;
};

}  // namespace kerovan::app
