// The rules of the game: every rule step as a method of one object that owns the game state and
// talks to the outside only through the Shell. The application forwards its events here: the frame
// tick, the countdown tick, key codes and the music players' end notifications.
#pragma once

#include <cstdint>

#include "core/GameState.h"
#include "core/Shell.h"

namespace kerovan {

// Key codes the game reacts to (the old virtual-key numbering, which the shell maps to).
namespace Key {
constexpr uint16_t Enter = 13;
constexpr uint16_t Esc = 27;
constexpr uint16_t Space = 32;
constexpr uint16_t Left = 37;
constexpr uint16_t Up = 38;
constexpr uint16_t Right = 39;
constexpr uint16_t C = 67;
constexpr uint16_t X = 88;
constexpr uint16_t Z = 90;
}  // namespace Key

// The generator: a linear congruential step, returning bits 16..30 of the new state.
int32_t NextRandom(uint32_t& state);
void SeedRandom(uint32_t& state, int64_t clockSeconds);

class Game {
 public:
  explicit Game(Shell& shell) : shell_(shell) {}

  GameState& State() { return s_; }
  const GameState& State() const { return s_; }

  // Start-up: the main window's creation (FormCreate, then the title music), timers on.
  void CreateMainWindow();
  void FormCreate();

  // Events, as the message loop delivers them.
  void Timer1Timer();                // one frame
  void Timer2Timer();                // one countdown second
  void FormKeyDown(uint16_t key);    // one key press, every repeat included
  void FileStartClick();             // the start command (Enter)
  void FileExitClick();              // the exit command (Esc)
  void Sound();                      // the game music has ended
  void Music();                      // the title music has ended

  // Deal.
  void NewGame();
  void ShuffleStartOrder();
  void ShuffleDeck();
  int32_t NextRandom();
  void SeedRandom();

  // Cannon and shot.
  void FireShot();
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

  // Frame tick.
  void HandleGameOver();
  void TitleFrame();
  void PlayingFrame();
  void HoldFlash();
  void CheckOverflow();

  // High score.
  void ReadHighScore();
  void SaveHighScore();

 private:
  void AdvanceDeck();
  void SetTimers(bool frameTimer, bool countdownTimer);

  Shell& shell_;
  GameState s_;
};

}  // namespace kerovan
