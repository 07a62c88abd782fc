// The replay shell's effects: the script's outside answers, the games are recorded, and each
// effect is printed when asked.
#include "tools/replay/ReplayShell.h"

namespace kerovan::replay {

std::vector<GameRecord> ReplayShell::Games() const {
  std::vector<GameRecord> games = games_;
  if (state_ && !games.empty() && !games.back().over) games.back().score = state_->Score;
  return games;
}

int64_t ReplayShell::ClockSeconds() {
  if (state_) games_.push_back({});
  return outside_.ClockSeconds();
}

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
  return outside_.ReadHighScore(defaultValue);
}

void ReplayShell::WriteHighScore(int32_t value) {
  outside_.WriteHighScore(value);
  if (events_) *events_ << "save " << value << '\n';
}

void ReplayShell::SetTimers(bool frameTimer, bool countdownTimer) {
  outside_.SetTimers(frameTimer, countdownTimer);
  if (events_) *events_ << "timers " << int{frameTimer} << ' ' << int{countdownTimer} << '\n';
}

DialogAnswer ReplayShell::ShowGameOverDialog() {
  if (events_) *events_ << "dialog\n";
  if (state_ && !games_.empty()) games_.back() = {state_->Score, true};
  return outside_.TakeAnswer();
}

void ReplayShell::CloseMainWindow() {
  outside_.Close();
  if (events_) *events_ << "close\n";
}

}  // namespace kerovan::replay
