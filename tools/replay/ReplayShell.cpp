// The replay shell's effects: each is recorded where the tool needs it and printed when asked.
#include "tools/replay/ReplayShell.h"

namespace kerovan::replay {

void ReplayShell::CueEvent(Cue cue, std::string_view command) {
  if (events_) *events_ << "cue " << CueName(cue) << ' ' << command << '\n';
}

void ReplayShell::Play(Cue cue) { CueEvent(cue, "play"); }
void ReplayShell::Stop(Cue cue) { CueEvent(cue, "stop"); }
void ReplayShell::Rewind(Cue cue) { CueEvent(cue, "rewind"); }

// The pause takes no real time: the script's ticks are the only clock of the rules.
void ReplayShell::Pause(int32_t milliseconds) {
  if (events_) *events_ << "pause " << milliseconds << '\n';
}

int32_t ReplayShell::ReadHighScore(int32_t defaultValue) {
  return storedHighScore_.value_or(defaultValue);
}

void ReplayShell::WriteHighScore(int32_t value) {
  storedHighScore_ = value;
  if (events_) *events_ << "save " << value << '\n';
}

void ReplayShell::SetTimers(bool frameTimer, bool countdownTimer) {
  frameTimer_ = frameTimer;
  countdownTimer_ = countdownTimer;
  if (events_) *events_ << "timers " << int{frameTimer} << ' ' << int{countdownTimer} << '\n';
}

// Each scripted answer serves one showing; a dialog shown without one is answered "end".
DialogAnswer ReplayShell::ShowGameOverDialog() {
  if (events_) *events_ << "dialog\n";
  const DialogAnswer answer = answer_.value_or(DialogAnswer::End);
  answer_.reset();
  return answer;
}

void ReplayShell::CloseMainWindow() {
  closed_ = true;
  if (events_) *events_ << "close\n";
}

}  // namespace kerovan::replay
