// Everything the rules need from outside, as one narrow interface: the clock, the drawing steps
// of a frame, the sound cues, the blocking pause, the high-score store, the two timers, the
// game-over dialog and the main window. The application implements it over SDL; tests and the
// replay tool implement it with fakes. The rules call it in exactly the order the game needs.
#pragma once

#include <cstdint>

#include "core/GameState.h"

namespace kerovan {

enum class Cue : int32_t {
  ShotCue,     // "Shot.wav": a fire key
  ClickCue,    // "Click.wav": the exit command
  GameMusic,   // "Sound.mid": looped from the first game on
  TitleMusic,  // "Music.mid": looped on the title screen
  StickCue,    // "Stick.wav": a shot joins a column
  HyuCue,      // "Hyu.wav": a match is marked
  FailureCue,  // "Failure.wav": game over
  ShiftCue,    // "Shift.wav": an emptied column leaves the board
};
constexpr int CueCount = 8;
const char* CueName(Cue cue);  // "ShotCue", ..., as the replay tool prints them

enum class Fill : int32_t { Black, Blue };

// Answers of the game-over dialog.
constexpr int32_t mrOk = 1;
constexpr int32_t mrCancel = 2;
constexpr int32_t mrNo = 7;

class Shell {
 public:
  virtual ~Shell() = default;

  // Calendar time in whole seconds since 1970, for seeding the generator.
  virtual int64_t ClockSeconds() = 0;

  // Drawing steps, each onto the stage.
  virtual void FillStage(Fill colour) = 0;
  virtual void DrawTitle() = 0;  // the title, the Enter prompt and the credit line
  virtual void DrawCannon(const GameState& s) = 0;
  virtual void DrawShot(const GameState& s) = 0;
  virtual void DrawHud(const GameState& s) = 0;  // labels, high score and score
  virtual void DrawBoard(const GameState& s) = 0;
  virtual void DrawCountdown(int32_t countdown) = 0;  // "5".."1", or the firing text at 0

  // Sound players. A player that is not open ignores its commands.
  virtual void OpenPlayers() = 0;
  virtual void Play(Cue cue) = 0;
  virtual void Stop(Cue cue) = 0;
  virtual void Rewind(Cue cue) = 0;

  // Blocks the game's thread; the window keeps showing the last presented frame.
  virtual void Pause(int32_t milliseconds) = 0;

  // The high-score store. A read that finds no usable value returns the default; a failed write
  // is reported by the shell itself, and the game goes on.
  virtual int32_t ReadHighScore(int32_t defaultValue) = 0;
  virtual void WriteHighScore(int32_t value) = 0;

  virtual void SetTimers(bool frameTimer, bool countdownTimer) = 0;
  virtual int32_t ShowGameOverDialog() = 0;  // mrOk, mrNo or mrCancel
  virtual void CloseMainWindow() = 0;
};

}  // namespace kerovan
