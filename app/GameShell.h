// The rules' outside in a game played: the cues on the players, the high score in its file, the
// clock's second, the rules' two timers (standing still while the game is paused), the game-over
// dialog asked of the player, and the end of the program when the rules close the main window.
// What these give the rules passes the gate, where the run's recording sees it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "app/HighScoreFile.h"
#include "app/ScoreKeeper.h"
#include "app/WindowShell.h"
#include "core/Layout.h"
#include "platform/Pause.h"
#include "platform/Timer.h"

namespace kerovan::app {

class GameShell : public WindowShell {
 public:
  GameShell(platform::Application& app, audio::AudioDevice& audio, platform::Pause& pause,
            HighScoreFile highScoreFile);
  ~GameShell() override;

  int64_t ClockSeconds() override;
  void Pause(int32_t milliseconds) override;
  int32_t ReadHighScore(int32_t defaultValue) override;
  void WriteHighScore(int32_t value) override;
  void SetTimers(bool frameTimer, bool countdownTimer) override;
  DialogAnswer ShowGameOverDialog() override;
  void CloseMainWindow() override;
  // The game starts, and every "again" deals again, from the UTC midnight of now instead of the
  // clock.
  void StartDaily() override;

  // While a game runs: not on the title screen, not at its game over.
  bool MayPause() const override;
  Context ControlsContext(bool paused) const override;
  bool PausesWhenLeft() const override { return true; }

  // From now on a game over whose score enters `scores`'s table asks for a name.
  void KeepScores(ScoreKeeper& scores) { scores_ = &scores; }

 private:
  void FrameTick();
  void CountdownTick();

  platform::Pause& pause_;
  platform::Timer frameTimer_{FrameTickPeriod};
  platform::Timer countdownTimer_{CountdownTickPeriod};
  std::array<platform::Pause::ListenerId, 2> holds_{};
  HighScoreFile highScoreFile_;
  ScoreKeeper* scores_ = nullptr;
  std::optional<int64_t> dailyClock_;  // the deal's clock for the run's games, once D is pressed
};

}  // namespace kerovan::app
