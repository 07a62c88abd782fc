// The replay's steps, one short function each, dispatched through a table indexed by the step.
#include "tools/replay/Replay.h"

namespace kerovan::replay {

Replay::Replay(std::ostream& out, const Options& options)
    : out_(out),
      painter_(options.draw ? std::make_unique<view::StagePainter>() : nullptr),
      shell_(options.events ? &out : nullptr),
      game_(shell_) {
  shell_.SetPainter(painter_.get());
}

void Replay::Start() { game_.CreateMainWindow(); }

// In the order of Op.
const Replay::Action Replay::Actions[OpCount] = {
    {&Replay::SetClock, false}, {&Replay::PressKey, false},  {&Replay::Tick, false},
    {&Replay::Second, false},   {&Replay::SetAnswer, false}, {&Replay::SetRow, false},
    {&Replay::SetLive, false},  {&Replay::Dump, true},       {&Replay::WritePng, true},
};

void Replay::Run(const Step& step) {
  const Action& action = Actions[static_cast<int>(step.op)];
  if (shell_.Closed() && !action.afterClose) return;
  (this->*action.run)(step);
}

void Replay::SetClock(const Step& step) { shell_.SetClock(step.number); }

void Replay::PressKey(const Step& step) { game_.FormKeyDown(static_cast<uint16_t>(step.number)); }

// No tick reaches a closed window, also when it closes in the middle of a count.
void Replay::Tick(const Step& step) {
  for (int64_t i = 0; i < step.number && shell_.FrameTimerOn() && !shell_.Closed(); ++i) {
    game_.Timer1Timer();
  }
}

void Replay::Second(const Step& step) {
  for (int64_t i = 0; i < step.number && shell_.CountdownTimerOn() && !shell_.Closed(); ++i) {
    game_.Timer2Timer();
  }
}

void Replay::SetAnswer(const Step& step) {
  shell_.SetNextAnswer(static_cast<int32_t>(step.number));
}

void Replay::SetRow(const Step& step) {
  TCell* row = game_.State().Cells[step.number];
  for (int32_t c = 0; c < PlayColumns; ++c) row[c].Kind = step.kinds[c];
}

void Replay::SetLive(const Step& step) {
  game_.State().LiveColumns = static_cast<int32_t>(step.number);
}

void Replay::Dump(const Step&) { WriteDump(out_, game_.State(), shell_); }

void Replay::WritePng(const Step& step) {
  if (!painter_) throw ScriptError("png: nothing is drawn with --no-draw");
  view::WritePng(painter_->Stage(), step.path.c_str());
}

void WriteDump(std::ostream& out, const GameState& s, const ReplayShell& shell) {
  out << "state playing " << s.Playing << " over " << s.GameIsOver << " score " << s.Score
      << " high " << s.HighScore << " best " << s.BestScore << " deck " << s.DeckIndex << " cannon "
      << s.CannonX << " shot " << s.ShotKind << ' ' << s.ShotX << ' ' << s.ShotY << " flying "
      << s.ShotFlying << " speed " << s.ShotSpeed << " live " << s.LiveColumns << " match "
      << s.MatchFound << ' ' << s.FlashPending << ' ' << s.CollapsePending << " shape "
      << s.MatchShape << " idle " << s.IdleCount << " countdown " << s.Countdown << " running "
      << s.IdleRunning << ' ' << s.CountdownRunning << " timers " << int{shell.FrameTimerOn()}
      << ' ' << int{shell.CountdownTimerOn()} << " closed " << int{shell.Closed()} << '\n';
  for (int32_t r = PlayRows - 1; r >= 0; --r) {
    out << "row " << r << ':';
    for (int32_t c = 0; c < PlayColumns; ++c) out << ' ' << s.Cells[r][c].Kind;
    out << '\n';
  }
}

}  // namespace kerovan::replay
