// Runs a replay script's steps against the real rules: start-up as the main window does it, then
// keys, frame ticks and countdown ticks as the message loop would deliver them, and state dumps.
#pragma once

#include <memory>
#include <ostream>

#include "core/Game.h"
#include "tools/replay/ReplayShell.h"
#include "tools/replay/Script.h"
#include "view/StagePainter.h"

namespace kerovan::replay {

struct Options {
  bool events = false;  // print each outside effect as it happens
  bool draw = true;     // draw every frame onto a stage, as the game does
};

class Replay {
 public:
  Replay(std::ostream& out, const Options& options);

  // The main window's creation: FormCreate, the title music, both timers on.
  void Start();
  void Run(const Step& step);

  const GameState& State() const { return game_.State(); }
  view::StagePainter* Painter() { return painter_.get(); }  // null when nothing is drawn

 private:
  void SetClock(const Step& step);
  void PressKey(const Step& step);
  void Tick(const Step& step);
  void Second(const Step& step);
  void SetAnswer(const Step& step);
  void SetRow(const Step& step);
  void SetLive(const Step& step);
  void Dump(const Step& step);
  void WritePng(const Step& step);

  struct Action {
    void (Replay::*run)(const Step&);
    bool afterClose;  // still acts once the main window is closed
  };
  static const Action Actions[OpCount];

  std::ostream& out_;
  std::unique_ptr<view::StagePainter> painter_;
  ReplayShell shell_;
  Game game_;
};

// The state in the dump format: one `state` line, then rows 7 down to 0.
void WriteDump(std::ostream& out, const GameState& s, const ReplayShell& shell);

}  // namespace kerovan::replay
