// Watching a recording: the pace timer plays one frame's worth of the recording (eight when fast):
// a recorded frame tick and the lines before it, or a frame of the wait between the countdown ticks
// of a second line; then the window shows the stage. The rules' effects on the outside come from
// the recording.
#include "app/WatchShell.h"

#include <chrono>
#include <utility>

#include "app/RulesGate.h"
#include "platform/Application.h"

namespace kerovan::app {

using replay::Op;
using replay::Step;

namespace {
// The countdown ticks of one second line come a countdown period apart, as they were taken.
constexpr int64_t FramesPerCountdownTick =
    std::chrono::duration_cast<FrameTicks>(CountdownTickPeriod).count();
// Lines that take no time (keys, clock, answers, ticks of a timer that is off) played in one frame
// at most: far more than a run records between two frames, and few enough that a file of nothing
// else still lets each frame answer the player.
constexpr int LinesPerFrame = 4096;
// How long the games run unseen may hold the loop at one pace tick, and how many of their frames
// are played between two looks at the clock (well under a millisecond's worth).
constexpr auto UnseenTimePerPaceTick = std::chrono::microseconds(FrameTickPeriod) / 2;
constexpr int UnseenFramesPerLook = 64;
}  // namespace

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
  if (!PlayUnseen()) return;
  for (int frame = 0; frame < speed_; ++frame) {
    if (!PlayFrame()) {
      pace_.SetEnabled(false);
      break;
    }
  }
  Window().TicksTaken(true);
}

// The games before the one watched, as fast as they play: half a frame's time of them at each pace
// tick, so that the window still answers its keys within a frame however long they are; nothing
// is shown until they are done. False while some are left.
bool WatchShell::PlayUnseen() {
  const platform::Clock::time_point until = platform::Clock::now() + UnseenTimePerPaceTick;
  for (int frame = 1; unseenGames_ > 0; ++frame) {
    if (!PlayFrame()) unseenGames_ = 0;
    if (frame % UnseenFramesPerLook == 0 && platform::Clock::now() >= until) break;
  }
  return unseenGames_ == 0;
}

// Runs lines until one frame's time has passed (a frame tick reached the rules, or a frame of the
// wait for the next countdown tick); false when nothing is left to play.
bool WatchShell::PlayFrame() {
  for (int lines = 0; outside_.TakesKeys(); ++lines) {
    if (lines == LinesPerFrame) return true;  // the rest in the next frame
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
    if (secondsLeft_ > 0) {
      if (!outside_.TakesCountdownTicks()) {
        secondsLeft_ = 0;
        continue;
      }
      if (framesToNextSecond_ > 0) {
        --framesToNextSecond_;
        return true;
      }
      CountdownTick();
      continue;
    }
    std::optional<Step> step = NextStep();
    if (!step) return false;
    RunStep(*step);
  }
  return false;
}

// One countdown tick of the second line; the next one a countdown period later.
void WatchShell::CountdownTick() {
  --secondsLeft_;
  framesToNextSecond_ = secondsLeft_ > 0 ? FramesPerCountdownTick : 0;
  Rules().CountdownTick();
  Window().TicksTaken(false);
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
      secondsLeft_ = step.number;
      framesToNextSecond_ = 0;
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
