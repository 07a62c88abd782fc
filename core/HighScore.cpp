// The high score: read from the store at start-up and at every deal, and the better of the score
// and the high score written back at every game over.
#include "core/Game.h"

namespace kerovan {

void Game::ReadHighScore() { s_.HighScore = shell_.ReadHighScore(s_.BestScore); }

void Game::SaveHighScore() {
  s_.BestScore = s_.Score > s_.HighScore ? s_.Score : s_.HighScore;
  shell_.WriteHighScore(s_.BestScore);
}

}  // namespace kerovan
