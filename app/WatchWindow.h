// The main window playing a recording instead of taking the player's input (`kerovan --watch`):
// the recorded inputs reach the rules at the pace they were taken (a frame tick every 1/64 s), the
// sounds play, Space (or a gamepad's south button) toggles eight times the pace, P (or Start)
// pauses and resumes the playing, the window's other keys (full screen, colour marks, volume, mute)
// work as in the game, the game-over dialog is not shown (the recorded answer is taken), and
// nothing is written: neither the high score, nor a recording, nor a setting. At the end the last
// frame stays until Esc.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/MainWindow.h"
#include "core/Script.h"
#include "core/ScriptedOutside.h"
#include "platform/Timer.h"

namespace kerovan::app {

constexpr int FastForwardSpeed = 8;

class WatchWindow final : public MainWindow {
 public:
  // `recording`: the whole lines of a checked recording. Its version and store lines are taken at
  // once, so that the start-up (Create) reads the recorded store.
  WatchWindow(platform::Application& app, audio::AudioDevice& audio, platform::Pause& pause,
              std::string recording, SettingsFile settings);
  ~WatchWindow() override;

  bool FastForward() const { return speed_ > 1; }
  // Every line has been played, or the recorded run closed its window.
  bool AtEnd() const { return !pace_.Enabled() && !pace_.Paused(); }

  // Shell: the recorded values, no dialog, nothing written.
  int64_t ClockSeconds() override;
  void Pause(int32_t milliseconds) override;
  int32_t ReadHighScore(int32_t defaultValue) override;
  void WriteHighScore(int32_t value) override;
  void SetTimers(bool frameTimer, bool countdownTimer) override;
  DialogAnswer ShowGameOverDialog() override;
  void CloseMainWindow() override;

 protected:
  void KeyDown(const SDL_KeyboardEvent& key) override;
  void ControllerButton(const SDL_ControllerButtonEvent& button) override;
  void ControllerAxis(const SDL_ControllerAxisEvent&) override {}
  // A recording may be watched beside other windows: the focus going or the window being
  // minimised does not pause it.
  void FocusLost() override {}
  void Hidden() override {}
  // The playing may be paused anywhere before its end.
  bool MayPause() const override { return !AtEnd(); }
  void PauseTimers(bool paused) override;

 private:
  void PaceTick();
  bool PlayFrame();
  void RunStep(const replay::Step& step);
  std::optional<replay::Step> NextStep();
  void ToggleFastForward() { speed_ = FastForward() ? 1 : FastForwardSpeed; }

  std::string recording_;
  size_t next_ = 0;  // where the next line begins
  std::optional<replay::Step> peeked_;
  int64_t ticksLeft_ = 0;  // of the tick line being played
  replay::ScriptedOutside outside_;
  platform::Timer pace_{FrameTickPeriod};
  int speed_ = 1;
};

}  // namespace kerovan::app
