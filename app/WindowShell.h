// The rules' outside as the main window holds it (app/MainWindow): the shell whose effects the
// rules ask for, and what the window needs to know of it. There are two: a game played
// (app/GameShell) and a recording watched (app/WatchShell). Both play the cues on the same players;
// they differ in where the clock, the stored high score and the dialog's answer come from, in what
// drives the ticks, and in how the window takes the pause, the focus and the controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Controls.h"
#include "app/SoundPlayers.h"
#include "core/Shell.h"
#include "view/ScoresPicture.h"

namespace kerovan::platform {
class Application;
}

namespace kerovan::app {

class RulesGate;

// The window as a shell sees it.
class ShellWindow {
 public:
  // The rules took ticks (frame ticks when `frames`): the window shows what they changed.
  virtual void TicksTaken(bool frames) = 0;
  // The game-over dialog asked modally over the window; Closed when there is no dialog.
  virtual DialogAnswer AskGameOver() = 0;
  // The name for the score table, asked over the stage for the game of `score`; it starts with
  // `name`.
  virtual std::string AskName(int32_t score, const std::string& name) = 0;
  // The score table over the stage with `footer` under it, until a key (which does nothing else) or
  // ScoresShownTime; with `wait`, returns only then.
  virtual void ShowScores(const std::string& title, const std::vector<view::ScoreRow>& rows,
                          const std::string& footer, bool wait) = 0;

 protected:
  ~ShellWindow() = default;
};

class WindowShell : public Shell {
 public:
  WindowShell(const WindowShell&) = delete;
  WindowShell& operator=(const WindowShell&) = delete;

  // By the window that holds the shell, before the rules start: the gate through which the shell
  // hands the rules their ticks, the music's ends and the values it reads for them, and the window.
  // Both outlive the shell's use.
  void Connect(RulesGate& rules, ShellWindow& window);

  const SoundPlayers& Players() const { return players_; }

  // Shell: the cues, the same in both.
  void OpenPlayers() override { players_.Open(app_); }
  void Play(Cue cue) override { players_.Play(cue); }
  void Stop(Cue cue) override { players_.Stop(cue); }
  void Rewind(Cue cue) override { players_.Rewind(cue); }

  // Whether the game may be paused now (P, Start, the focus going).
  virtual bool MayPause() const = 0;
  // Which rows of the controls hold now.
  virtual Context ControlsContext(bool paused) const = 0;
  // Whether the focus going to another program, or the window being minimised, pauses.
  virtual bool PausesWhenLeft() const = 0;
  // The recorded pace or eight times it; a game runs at the rules' own pace, and the controls give
  // Pace only while watching.
  virtual void TogglePace() {}
  // On the title screen: a game of the day's deal (a game played only).
  virtual void StartDaily() {}

 protected:
  // The cues play on `audio`.
  WindowShell(platform::Application& app, audio::AudioDevice& audio) : app_(app), players_(audio) {}

  platform::Application& App() const { return app_; }
  RulesGate& Rules() const { return *rules_; }
  ShellWindow& Window() const { return *window_; }

 private:
  platform::Application& app_;
  SoundPlayers players_;
  RulesGate* rules_ = nullptr;
  ShellWindow* window_ = nullptr;
};

}  // namespace kerovan::app
