// The rules' outside while a recording is watched (`kerovan --watch`): the recorded inputs reach
// the rules at the pace they were taken (a frame tick every 1/64 s, or eight times that), the cues
// play, the clock, the stored high score and the dialog's answers come from the recording, and
// nothing is written: neither the high score nor a recording. The pace stands still while the game
// is paused. At the end the window stays with the last frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/WindowShell.h"
#include "core/Layout.h"
#include "core/Script.h"
#include "core/ScriptedOutside.h"
#include "platform/Pause.h"
#include "platform/Timer.h"

namespace kerovan::app {

constexpr int FastForwardSpeed = 8;

class WatchShell : public WindowShell {
 public:
  // `recording`: the whole lines of a checked recording. Its version and store lines are taken at
  // once, so that the rules' start-up reads the recorded store.
  WatchShell(platform::Application& app, audio::AudioDevice& audio, platform::Pause& pause,
             std::string recording);
  ~WatchShell() override;

  // The games before the `game`-th (from 1) run unseen and unheard from the first pace tick on,
  // without waiting: watching starts at that game's deal. Before the window shows.
  void StartAtGame(int32_t game) { unseenGames_ = game - 1; }

  bool FastForward() const { return speed_ > 1; }
  // Every line has been played, or the recorded run closed its window.
  bool AtEnd() const { return !pace_.Enabled() && !pause_.Paused(); }

  // The recorded values, no dialog, nothing written.
  int64_t ClockSeconds() override;
  void Pause(int32_t milliseconds) override;
  int32_t ReadHighScore(int32_t defaultValue) override;
  void WriteHighScore(int32_t value) override;
  void SetTimers(bool frameTimer, bool countdownTimer) override;
  DialogAnswer ShowGameOverDialog() override;
  void CloseMainWindow() override;
  // Nothing is heard of the games run unseen.
  void Play(Cue cue) override {
    if (unseenGames_ == 0) WindowShell::Play(cue);
  }

  // The playing may be paused anywhere before its end; a recording may be watched beside other
  // windows, so the focus going or the window being minimised does not pause it.
  bool MayPause() const override { return !AtEnd(); }
  Context ControlsContext(bool paused) const override {
    return paused ? Context::WatchingPaused : Context::Watching;
  }
  bool PausesWhenLeft() const override { return false; }
  void TogglePace() override { speed_ = FastForward() ? 1 : FastForwardSpeed; }

 private:
  void PaceTick();
  bool PlayUnseen();
  bool PlayFrame();
  void CountdownTick();
  void RunStep(const replay::Step& step);
  std::optional<replay::Step> NextStep();

  platform::Pause& pause_;
  std::string recording_;
  size_t next_ = 0;  // where the next line begins
  std::optional<replay::Step> peeked_;
  int64_t ticksLeft_ = 0;    // of the tick line being played
  int64_t secondsLeft_ = 0;  // of the second line being played
  int64_t framesToNextSecond_ = 0;
  replay::ScriptedOutside outside_;
  platform::Timer pace_{FrameTickPeriod};
  platform::Pause::ListenerId paceHold_;
  int speed_ = 1;
  int32_t unseenGames_ = 0;  // games still to run unseen before watching starts
};

}  // namespace kerovan::app
