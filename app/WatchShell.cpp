// Watching a recording: the pace timer plays one recorded frame tick (eight when fast) and the
// lines before it, then the window shows the stage; the rules' effects on the outside come from the
// recording.
#include "app/WatchShell.h"

#include <utility>

#include "app/RulesGate.h"
#include "platform/Application.h"

namespace kerovan::app {

using replay::Op;
using replay::Step;

WatchShell::WatchShell(platform::Application& app, audio::AudioDevice& audio,
                       platform::Pause& pause, std::string recording)
    : WindowShell(app, audio), pause_(pause), recording_(std::move(recording)) {
  while (std::optional<Step> step = NextStep()) {
    if (step->op != Op::Version && step->op != Op::Store) {
      peeked_ = step;
      break;
    }
    outside_.Apply(*step);
  }
  pace_.onTimer = [this] { PaceTick(); };
  app.AddTimer(pace_);
  pace_.SetEnabled(true);
  paceHold_ = pause_.Holds(pace_, platform::Timer::Resumption::Remainder);
}

WatchShell::~WatchShell() {
  pause_.Forget(paceHold_);
  App().RemoveTimer(pace_);
}

void WatchShell::PaceTick() {
  // The games before the one watched, all at once: the window shows only where they left off.
  while (unseenGames_ > 0) {
    if (!PlayFrame()) {
      unseenGames_ = 0;
      break;
    }
  }
  for (int frame = 0; frame < speed_; ++frame) {
    if (!PlayFrame()) {
      pace_.SetEnabled(false);
      break;
    }
  }
  Window().TicksTaken(true);
}

// Runs lines until one frame tick has reached the rules; false when none is left to play.
bool WatchShell::PlayFrame() {
  while (outside_.TakesKeys()) {
    if (ticksLeft_ > 0) {
      // A tick of a timer that is off does nothing, and nothing can switch it on meanwhile.
      if (!outside_.TakesFrameTicks()) {
        ticksLeft_ = 0;
        continue;
      }
      --ticksLeft_;
      Rules().FrameTick();
      return true;
    }
    std::optional<Step> step = NextStep();
    if (!step) return false;
    RunStep(*step);
  }
  return false;
}

void WatchShell::RunStep(const Step& step) {
  if (outside_.Apply(step)) return;
  switch (step.op) {
    case Op::Key:
      Rules().KeyDown(static_cast<uint16_t>(step.number));
      break;
    case Op::Tick:
      ticksLeft_ = step.number;
      break;
    case Op::Second:
      for (int64_t i = 0; i < step.number && outside_.TakesCountdownTicks(); ++i) {
        Rules().CountdownTick();
      }
      Window().TicksTaken(false);
      break;
    default:  // version and end lines change nothing
      break;
  }
}

std::optional<Step> WatchShell::NextStep() {
  if (peeked_) return std::exchange(peeked_, std::nullopt);
  while (next_ < recording_.size()) {
    size_t end = recording_.find('\n', next_);
    if (end == std::string::npos) end = recording_.size();
    const std::string_view line = std::string_view(recording_).substr(next_, end - next_);
    next_ = end + 1;
    if (std::optional<Step> step = replay::ParseLine(line)) return step;
  }
  return std::nullopt;
}

int64_t WatchShell::ClockSeconds() { return Rules().ClockSeconds(outside_.ClockSeconds()); }

// The rules' pauses keep the recording's pace: shorter when fast.
void WatchShell::Pause(int32_t milliseconds) {
  if (unseenGames_ == 0) platform::Application::Sleep(milliseconds / speed_);
}

int32_t WatchShell::ReadHighScore(int32_t defaultValue) {
  return Rules().StoredHighScore(outside_.ReadHighScore(defaultValue));
}

void WatchShell::WriteHighScore(int32_t value) { outside_.WriteHighScore(value); }

void WatchShell::SetTimers(bool frameTimer, bool countdownTimer) {
  outside_.SetTimers(frameTimer, countdownTimer);
}

DialogAnswer WatchShell::ShowGameOverDialog() {
  if (unseenGames_ > 0) --unseenGames_;
  return Rules().Answer(outside_.TakeAnswer());
}

// The recorded run has ended; the window stays with its last frame.
void WatchShell::CloseMainWindow() { outside_.Close(); }

}  // namespace kerovan::app
