// The rules of the game: one object that owns the game state and runs every rule step on it. It
// takes the application's events (the frame tick, the countdown tick, key presses and the music
// players' end notifications), gives its drawing steps to a Painter and every other effect to the
// Shell.
#pragma once

#include <cstdint>

#include "core/GameState.h"
#include "core/Keys.h"
#include "core/Painter.h"
#include "core/Shell.h"

namespace kerovan {

// The generator: a linear congruential step, returning bits 16..30 of the new state.
int32_t NextRandom(uint32_t& state);
void SeedRandom(uint32_t& state, int64_t clockSeconds);

class Game {
 public:
  Game(Shell& shell, Painter& painter) : shell_(shell), painter_(painter) {}

  GameState& State() { return s_; }
  const GameState& State() const { return s_; }

  // Start-up, as the main window is created: both timers on, the run set up on the title screen
  // (high score read, players opened, stage black, countdown counters set), then the title music.
  void CreateMainWindow();

  // Events, as the message loop delivers them.
  void FrameTick();            // one frame
  void CountdownTick();        // one second of the countdown
  void KeyDown(uint16_t key);  // one key press, every repeat included
  void GameMusicEnded();       // a pass of the game music has ended
  void TitleMusicEnded();      // a pass of the title music has ended

  // No event: the panels of the frame the game stands at drawn again as they stand, for a change of
  // how panels look while no frame comes (the colour marks switched during a pause). The state does
  // not change.
  void DrawStill();

 private:
  friend class GameSteps;  // tests and benchmarks reach single steps through it

  // Start-up and the deal.
  void SetUpRun();
  void SetTimers(bool frameTimer, bool countdownTimer);
  void NewGame();
  void SeedRandom();
  int32_t NextRandom();
  void ShuffleStartOrder();
  void ShuffleDeck();

  // Keys and commands.
  void StartCommand();
  void ExitCommand();

  // Cannon and shot.
  void FireShot();
  void AdvanceDeck();
  void ResetCountdown();
  void MoveCannonLeft();
  void MoveCannonRight();
  void MoveShot();
  void CheckMiss();
  void LandShot();

  // Matches.
  void ScanForMatch();
  void MarkMatch();
  void DropCells(int32_t col, int32_t startRow, int32_t count);
  void CollapseMatch();
  void RemoveEmptyColumns();

  // The frame.
  void HandleGameOver();
  void TitleFrame();
  void PlayingFrame();
  void HoldFlash();
  void CheckOverflow();

  // High score.
  void ReadHighScore();
  void SaveHighScore();

  Shell& shell_;
  Painter& painter_;
  GameState s_;
};

// Single rule steps of a game, for the tests that set up a board and run one step on it, and for
// the benchmarks. The game itself only ever runs them from its events.
class GameSteps {
 public:
  static void NewGame(Game& game) { game.NewGame(); }
  static void ScanForMatch(Game& game) { game.ScanForMatch(); }
  static void SaveHighScore(Game& game) { game.SaveHighScore(); }
  static void SeedRandom(Game& game) { game.SeedRandom(); }
  static int32_t NextRandom(Game& game) { return game.NextRandom(); }
  static void StartCommand(Game& game) { game.StartCommand(); }
};

}  // namespace kerovan
