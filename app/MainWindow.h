// The main window: the stage shown scaled to the window (one to one at its first size), the two
// timers, the eight sound players, key and game controller routing, full screen on F11, the colour
// marks on F2, the pause, the volume and the mute, the settings file, and the rules' shell: every
// effect the rules ask for is carried out here. Whatever reaches the rules goes through its
// RulesGate. The pause picture and the volume indicator are drawn over the stage on the window,
// never into the stage.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "app/GameKeys.h"
#include "app/HighScoreFile.h"
#include "app/PadKeys.h"
#include "app/RulesGate.h"
#include "app/SettingsFile.h"
#include "app/SoundFolders.h"
#include "audio/AudioDevice.h"
#include "audio/MediaPlayer.h"
#include "core/Cues.h"
#include "core/Layout.h"
#include "core/Shell.h"
#include "platform/Form.h"
#include "platform/Pause.h"
#include "platform/Timer.h"
#include "view/StagePainter.h"
#include "view/WindowOverlay.h"

namespace kerovan::app {

class GameOverDialog;

// How long the volume indicator shows after a sound key.
constexpr std::chrono::milliseconds VolumeIndicatorTime{1000};
// How long after the focus went the window looks where it went: by then the focus has come back
// from one of the program's own boxes, or it is with another program and the game pauses.
constexpr std::chrono::milliseconds FocusSettleTime{150};

class MainWindow : public platform::Form, public Shell {
 public:
  // Builds the window (hidden) and its components, with the colour marks as `settings` were left;
  // the rules' start-up runs in `Create`. The players play on `audio`; `pause` is the game's pause,
  // which the window sets. Both must outlive the window.
  MainWindow(platform::Application& app, audio::AudioDevice& audio, platform::Pause& pause,
             HighScoreFile highScoreFile, SettingsFile settings);
  ~MainWindow() override;

  // The rules' start-up as the window is created: the run set up, then the title music.
  void Create();
  // The dialog asked at game over; the sound keys work in it too.
  void SetGameOverDialog(GameOverDialog* dialog);
  // Every input the rules take from now on is added to `recording`; before Create, to have all.
  void Record(replay::Recording& recording) { rules_.Record(&recording); }

  const GameState& State() const { return rules_.State(); }
  bool PlayerOpen(Cue cue) const;
  std::string PlayerPath(Cue cue) const;
  SDL_Surface* Stage() { return painter_.Stage(); }

  // The pause: P (and the gamepad's Start) while a game runs, or the focus going to another
  // program's window, or the window being minimised. The timers and the sound stand still, the
  // keys that would reach the rules are held back (all but Esc), and the window shows the last
  // frame dimmed with "PAUSE" over the play field. Only P or Start end it.
  bool Paused() const { return overlay_.Paused(); }
  void SetPaused(bool paused);

  // Called after each frame tick has been presented (for the speed harness).
  std::function<void()> afterFrame;

  // Each tick ends in PresentChanges: the part of the stage its steps changed goes to the screen,
  // together with every `area` (stage coordinates) asked for since with ShowAgain, changed or
  // not. What the window shows over the stage (an overlay that appears, changes or goes) asks for
  // its area here; while no tick runs it calls PresentChanges itself.
  void ShowAgain(const SDL_Rect& area);
  void PresentChanges();

  // Shell.
  int64_t ClockSeconds() override;
  void OpenPlayers() override;
  void Play(Cue cue) override;
  void Stop(Cue cue) override;
  void Rewind(Cue cue) override;
  void Pause(int32_t milliseconds) override;
  int32_t ReadHighScore(int32_t defaultValue) override;
  void WriteHighScore(int32_t value) override;
  void SetTimers(bool frameTimer, bool countdownTimer) override;
  DialogAnswer ShowGameOverDialog() override;
  void CloseMainWindow() override;

 protected:
  // For a window that feeds the rules itself (WatchWindow).
  RulesGate& Rules() { return rules_; }

  // Whether P and Start may pause now: while a game runs (not on the title screen, not at its
  // game over).
  virtual bool MayPause() const;
  // Stops the timers that drive the window, or starts them again from where they stood.
  virtual void PauseTimers(bool paused);
  // The window's own keys: full screen, colour marks, pause and the sound.
  void WindowKeyDown(WindowKey key, bool repeat);

  void KeyDown(const SDL_KeyboardEvent& key) override;
  void ControllerButton(const SDL_ControllerButtonEvent& button) override;
  void ControllerAxis(const SDL_ControllerAxisEvent& axis) override;
  void Paint() override;
  void Shown() override;
  void FocusLost() override;
  void Hidden() override;

 private:
  void FrameTick();
  void CountdownTick();
  void ToggleColourMarks();
  void SwitchFullScreen();
  void CheckFocus();
  void ChangeSound(int32_t volume, bool mute);
  void ApplySound();
  void HideVolume();
  SDL_Surface* WindowPicture(const SDL_Rect& area) { return overlay_.Picture(Stage(), area); }
  audio::MediaPlayer& Player(Cue cue) { return players_[IndexOf(cue)]; }

  view::StagePainter painter_;
  view::WindowOverlay overlay_;
  SDL_Rect showAgain_{};  // asked to be shown with the next present, changed or not
  platform::Timer frameTimer_{FrameTickPeriod};
  platform::Timer countdownTimer_{CountdownTickPeriod};
  platform::Timer volumeShown_{VolumeIndicatorTime};  // hides the indicator
  platform::Timer focusCheck_{FocusSettleTime};
  audio::AudioDevice& audio_;
  platform::Pause& pause_;
  std::array<audio::MediaPlayer, CueCount> players_;
  SoundFolders soundFolders_;                     // where the players' files were looked for
  std::array<std::string, CueCount> soundFiles_;  // the file each player was opened from
  HighScoreFile highScoreFile_;
  SettingsFile settings_;
  GameOverDialog* gameOverDialog_ = nullptr;
  SDL_Surface* icon_ = nullptr;
  RulesGate rules_{*this, painter_};
  PadKeys padKeys_;
};

}  // namespace kerovan::app
