// The main window `krvFm` (`TMainForm`): the stage shown scaled to the window (one to one at its
// first size), the two timers, the eight sound players, key and game controller routing, full
// screen on F11, and the rules' shell: every effect the rules ask for is carried out here.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "app/HighScoreFile.h"
#include "app/PadKeys.h"
#include "core/Game.h"
#include "core/Shell.h"
#include "platform/Form.h"
#include "platform/MediaPlayer.h"
#include "platform/Timer.h"
#include "view/StagePainter.h"

namespace kerovan::app {

class TGameOver;

// `Timer1`: the frame tick, at the period the old platform's timer delivered for "as often as
// possible".
using FrameTicks = std::chrono::duration<int64_t, std::ratio<1, 64>>;
constexpr FrameTicks FrameTickPeriod{1};
// `Timer2`: the countdown tick.
constexpr std::chrono::milliseconds CountdownTickPeriod{1000};

constexpr int ClientWidth = view::StageWidth;
constexpr int ClientHeight = view::StageHeight;

// The players' files, in the order they are opened (the order of `Cue`).
constexpr std::array<const char*, CueCount> PlayerFiles = {
    "Shot.wav",  "Click.wav", "Sound.mid",   "Music.mid",
    "Stick.wav", "Hyu.wav",   "Failure.wav", "Shift.wav",
};

class TMainForm : public platform::Form, public Shell {
 public:
  // Builds the window (hidden) and its components; the rules' start-up runs in `Create`.
  TMainForm(platform::Application& app, HighScoreFile highScoreFile);
  ~TMainForm() override;

  // The window's creation event and the title music (`FormCreate`, then Play of `TitleMusic`).
  void Create();
  void SetGameOver(TGameOver* dialog) { GameOver = dialog; }

  Game& Rules() { return game_; }
  bool PlayerOpen(Cue cue) const;
  std::string PlayerPath(Cue cue) const;
  SDL_Surface* Stage() { return painter_.Stage(); }

  // Called after each frame tick has been presented (for the speed harness).
  std::function<void()> AfterFrame;

  // Shell.
  int64_t ClockSeconds() override;
  void FillStage(Fill colour) override { painter_.FillStage(colour); }
  void DrawTitle() override { painter_.DrawTitle(); }
  void DrawCannon(const GameState& s) override { painter_.DrawCannon(s); }
  void DrawShot(const GameState& s) override { painter_.DrawShot(s); }
  void DrawHud(const GameState& s) override { painter_.DrawHud(s); }
  void DrawBoard(const GameState& s) override { painter_.DrawBoard(s); }
  void DrawCountdown(int32_t countdown) override { painter_.DrawCountdown(countdown); }
  void OpenPlayers() override;
  void Play(Cue cue) override;
  void Stop(Cue cue) override;
  void Rewind(Cue cue) override;
  void Pause(int32_t milliseconds) override;
  int32_t ReadHighScore(int32_t defaultValue) override;
  void WriteHighScore(int32_t value) override;
  void SetTimers(bool frameTimer, bool countdownTimer) override;
  int32_t ShowGameOverDialog() override;
  void CloseMainWindow() override;

 protected:
  void KeyDown(const SDL_KeyboardEvent& key) override;
  void ControllerButton(const SDL_ControllerButtonEvent& button) override;
  void ControllerAxis(const SDL_ControllerAxisEvent& axis) override;
  void Paint() override;
  void Shown() override;

 private:
  void Timer1Timer();
  void Timer2Timer();
  platform::MediaPlayer& Player(Cue cue) { return players_[static_cast<size_t>(cue)]; }

  view::StagePainter painter_;
  platform::Timer Timer1{FrameTickPeriod};
  platform::Timer Timer2{CountdownTickPeriod};
  std::array<platform::MediaPlayer, CueCount> players_;
  std::string folder_;  // the current folder when the players were opened
  HighScoreFile highScoreFile_;
  TGameOver* GameOver = nullptr;
  SDL_Surface* icon_ = nullptr;
  Game game_{*this};
  PadKeys padKeys_;
};

}  // namespace kerovan::app
