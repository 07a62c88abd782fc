// The replay's steps, one short function each.
#include "tools/replay/Replay.h"

namespace kerovan::replay {

Replay::Replay(const Options& options, std::ostream* out)
    : out_(out),
      stagePainter_(options.draw ? std::make_unique<view::StagePainter>() : nullptr),
      shell_(options.events ? out : nullptr),
      game_(shell_, stagePainter_ ? static_cast<kerovan::Painter&>(*stagePainter_) : nullPainter_) {
  shell_.SetState(&game_.State());
}

void Replay::Start() {
  if (started_) return;
  started_ = true;
  game_.CreateMainWindow();
}

namespace {
// The steps that only look at what is there.
bool Looks(Op op) { return op == Op::Dump || op == Op::Png; }
}  // namespace

void Replay::Run(const Step& step) {
  if (ended_ && !Looks(step.op)) {
    throw ScriptError("nothing but \"dump\" and \"png\" may follow \"end\"");
  }
  switch (step.op) {
    case Op::Version:  // the parser has checked it
    case Op::Daily:    // the deal's clock lines follow; the check has held them to the day
      return;
    case Op::Store:
      shell_.Outside().Apply(step);
      return;
    default:
      Start();
      break;
  }
  if (step.op == Op::End) {
    ended_ = true;
    return;
  }
  // Once the main window is closed, only the steps that look at what is left still act.
  if (shell_.Closed() && !Looks(step.op)) return;
  if (!shell_.Outside().Apply(step)) RunInput(step);
}

void Replay::RunInput(const Step& step) {
  switch (step.op) {
    case Op::Key:
      PressKey(static_cast<uint16_t>(step.number));
      break;
    case Op::Tick:
      Ticks(step.number);
      break;
    case Op::Second:
      Seconds(step.number);
      break;
    case Op::Row:
      SetRow(step);
      break;
    case Op::Live:
      game_.State().LiveColumns = static_cast<int32_t>(step.number);
      break;
    case Op::Dump:
      if (out_) WriteDump(*out_, game_.State(), shell_);
      break;
    case Op::Png:
      WritePng(step);
      break;
    default:  // the outside's values, taken in Run
      break;
  }
}

void Replay::PressKey(uint16_t key) {
  if (shell_.Outside().TakesKeys()) game_.KeyDown(key);
}

void Replay::Ticks(int64_t count) {
  for (int64_t i = 0; i < count && shell_.Outside().TakesFrameTicks(); ++i) {
    game_.FrameTick();
    ShowTick();
  }
}

void Replay::Seconds(int64_t count) {
  for (int64_t i = 0; i < count && shell_.Outside().TakesCountdownTicks(); ++i) {
    game_.CountdownTick();
    ShowTick();
  }
}

// The window presents after every tick, which brings the stage up to date.
void Replay::ShowTick() {
  if (stagePainter_) stagePainter_->TakeChangedArea();
}

void Replay::SetRow(const Step& step) {
  Cell* row = game_.State().Cells[step.number];
  for (int32_t c = 0; c < PlayColumns; ++c) row[c].Kind = step.kinds[c];
}

void Replay::WritePng(const Step& step) {
  if (!stagePainter_) throw ScriptError("png: nothing is drawn with --no-draw");
  view::WritePng(stagePainter_->Stage(), step.path.c_str());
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
