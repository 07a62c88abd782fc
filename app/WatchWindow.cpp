// Watching a recording: the pace timer plays one recorded frame tick (eight when fast) and the
// lines before it, then shows the stage; the rules' effects on the outside come from the recording.
#include "app/WatchWindow.h"

#include <SDL.h>

#include <utility>

#include "app/HighScoreFile.h"
#include "platform/Application.h"

namespace kerovan::app {

using replay::Op;
using replay::Step;

WatchWindow::WatchWindow(platform::Application& app, audio::AudioDevice& audio,
                         platform::Pause& pause, std::string recording, SettingsFile settings)
    : MainWindow(app, audio, pause, HighScoreFile(), std::move(settings)),
      recording_(std::move(recording)) {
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
}

WatchWindow::~WatchWindow() { App().RemoveTimer(pace_); }

void WatchWindow::PaceTick() {
  for (int frame = 0; frame < speed_; ++frame) {
    if (!PlayFrame()) {
      pace_.SetEnabled(false);
      break;
    }
  }
  PresentChanges();
}

// Runs lines until one frame tick has reached the rules; false when none is left to play.
bool WatchWindow::PlayFrame() {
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

void WatchWindow::RunStep(const Step& step) {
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
      PresentChanges();
      break;
    default:  // version and end lines change nothing
      break;
  }
}

std::optional<Step> WatchWindow::NextStep() {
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

int64_t WatchWindow::ClockSeconds() { return Rules().ClockSeconds(outside_.ClockSeconds()); }

// The rules' pauses keep the recording's pace: shorter when fast.
void WatchWindow::Pause(int32_t milliseconds) {
  platform::Application::Sleep(milliseconds / speed_);
}

int32_t WatchWindow::ReadHighScore(int32_t defaultValue) {
  return Rules().StoredHighScore(outside_.ReadHighScore(defaultValue));
}

void WatchWindow::WriteHighScore(int32_t value) { outside_.WriteHighScore(value); }

void WatchWindow::SetTimers(bool frameTimer, bool countdownTimer) {
  outside_.SetTimers(frameTimer, countdownTimer);
}

DialogAnswer WatchWindow::ShowGameOverDialog() { return Rules().Answer(outside_.TakeAnswer()); }

// The recorded run has ended; the window stays with its last frame.
void WatchWindow::CloseMainWindow() { outside_.Close(); }

void WatchWindow::KeyDown(const SDL_KeyboardEvent& key) {
  if (std::optional<WindowKey> windowKey = WindowKeyOf(key.keysym.sym)) {
    WindowKeyDown(*windowKey, key.repeat != 0);
    return;
  }
  if (key.repeat != 0) return;
  if (key.keysym.sym == SDLK_SPACE) ToggleFastForward();
  if (key.keysym.sym == SDLK_ESCAPE) App().Terminate();
}

void WatchWindow::ControllerButton(const SDL_ControllerButtonEvent& button) {
  if (button.state != SDL_PRESSED) return;
  if (button.button == SDL_CONTROLLER_BUTTON_START && (Paused() || MayPause())) {
    SetPaused(!Paused());
  }
  if (button.button == SDL_CONTROLLER_BUTTON_A && !Paused()) ToggleFastForward();
}

// The recording's pace stands still with the rules' own timers.
void WatchWindow::PauseTimers(bool paused) {
  MainWindow::PauseTimers(paused);
  if (paused) {
    pace_.Pause();
  } else {
    pace_.Resume();
  }
}

}  // namespace kerovan::app
