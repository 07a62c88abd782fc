// Runs the real rules without a window, sound or real time: start-up as the main window does it,
// then keys, frame ticks, countdown ticks and dialog answers as the message loop would deliver
// them, with every frame drawn onto a stage unless drawing is off. Scripts drive it line by line
// through Run; tests drive it through the steps themselves, as the oracle of what the game must
// show.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <ostream>

#include "core/Game.h"
#include "core/Script.h"
#include "tools/replay/ReplayShell.h"
#include "view/StagePainter.h"

namespace kerovan::replay {

struct Options {
  bool events = false;  // print each outside effect as it happens
  bool draw = true;     // draw every frame onto a stage, as the game does
};

class Replay {
 public:
  // Effects (with `events`) and dumps are printed to `out`, when there is one.
  explicit Replay(const Options& options = {}, std::ostream* out = nullptr);

  // The main window's creation: the run set up on the title screen, the title music, both timers
  // on. Only the first call acts.
  void Start();
  // One script line's step. The first step that is neither `version` nor `store` starts the run,
  // so that a store line at the top is what the start-up reads. Throws ScriptError for a step
  // after `end` (other than `dump` and `png`).
  void Run(const Step& step);
  bool Ended() const { return ended_; }

  void SetClock(int64_t seconds) { shell_.Outside().SetClock(seconds); }
  void SetStoredHighScore(int32_t value) { shell_.Outside().SetStoredHighScore(value); }
  void PressKey(uint16_t key);
  // No tick reaches a closed window, nor a timer that is off, also when either happens in the
  // middle of a count.
  void Ticks(int64_t count);
  void Seconds(int64_t count);
  void SetAnswer(DialogAnswer answer) { shell_.Outside().SetNextAnswer(answer); }

  const GameState& State() const { return game_.State(); }
  const ReplayShell& Shell() const { return shell_; }
  view::StagePainter* Painter() { return stagePainter_.get(); }  // null when nothing is drawn
  SDL_Surface* Stage() { return stagePainter_ ? stagePainter_->Stage() : nullptr; }

 private:
  void RunInput(const Step& step);
  void ShowTick();
  void SetRow(const Step& step);
  void WritePng(const Step& step);

  std::ostream* out_;
  std::unique_ptr<view::StagePainter> stagePainter_;
  NullPainter nullPainter_;
  ReplayShell shell_;
  Game game_;
  bool started_ = false;
  bool ended_ = false;
};

// The state in the dump format: one `state` line, then rows 7 down to 0.
void WriteDump(std::ostream& out, const GameState& s, const ReplayShell& shell);

}  // namespace kerovan::replay
