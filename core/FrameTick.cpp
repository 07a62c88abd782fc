// The frame tick, the spine of the game: it settles a pending game over, then runs the title frame
// or the playing frame, whose steps run in a fixed order with each guard tested when it is reached.
#include "core/Game.h"
#include "core/Layout.h"

namespace kerovan {

namespace {
bool MatchIdle(const GameState& s) {
  return s.MatchFound == 0 && s.FlashPending == 0 && s.CollapsePending == 0;
}
}  // namespace

void Game::FrameTick() {
  if (s_.GameIsOver == 1) HandleGameOver();
  if (s_.Playing == 0) TitleFrame();
  if (s_.Playing == 1) PlayingFrame();
}

// After "end" the tick still runs one last playing frame of the finished game; no tick follows,
// because the frame timer is off.
void Game::HandleGameOver() {
  shell_.Pause(GameOverPauseMs);
  shell_.Play(Cue::FailureCue);
  SaveHighScore();
  SetTimers(false, false);
  if (shell_.ShowGameOverDialog() == DialogAnswer::Again) {
    NewGame();
  } else {
    s_.Closed = 1;
    shell_.CloseMainWindow();
  }
}

void Game::TitleFrame() {
  painter_.FillStage(Fill::Blue);
  shell_.Stop(Cue::GameMusic);
  shell_.Rewind(Cue::GameMusic);
  painter_.DrawTitle();
}

void Game::PlayingFrame() {
  painter_.FillStage(Fill::Black);
  painter_.DrawCannon(s_);
  MoveShot();
  painter_.DrawShot(s_);
  CheckMiss();
  painter_.DrawHud(s_);  // shows the score before this frame's removal adds to it
  if (s_.MatchFound == 0 && s_.FlashPending == 1 && s_.CollapsePending == 0) HoldFlash();
  if (MatchIdle(s_)) ScanForMatch();
  if (MatchIdle(s_)) CheckOverflow();
  LandShot();
  if (s_.MatchFound == 1 && s_.FlashPending == 0 && s_.CollapsePending == 0) MarkMatch();
  if (s_.CollapsePending == 1 && s_.MatchFound == 0 && s_.FlashPending == 0) {
    CollapseMatch();
    RemoveEmptyColumns();
    s_.FlashPending = 0;
    s_.CollapsePending = 0;
    s_.MatchShape = NoShape;
  }
  painter_.DrawBoard(s_);
}

// The panels in the playing frame's order: the shot, then the board over it. The title has none.
void Game::DrawStill() {
  if (s_.Playing != 1) return;
  painter_.DrawShot(s_);
  painter_.DrawBoard(s_);
}

// The burst tiles stay on the screen through the pause: the window shows the previous frame.
void Game::HoldFlash() {
  shell_.Pause(FlashPauseMs);
  s_.FlashPending = 0;
  s_.CollapsePending = 1;
}

// Judged only when the board shows no match: a panel in row 7 ends the game.
void Game::CheckOverflow() {
  for (int32_t col = 0; col < PlayColumns; ++col) {
    if (s_.Cells[PlayRows - 1][col].Kind != NoPanel) {
      s_.GameIsOver = 1;
      return;
    }
  }
}

// Each piece is played again only in its own phase: the phase flag alone decides, whatever ended
// the pass.
void Game::GameMusicEnded() {
  if (s_.Playing == 1) shell_.Play(Cue::GameMusic);
}

void Game::TitleMusicEnded() {
  if (s_.Playing == 0) shell_.Play(Cue::TitleMusic);
}

}  // namespace kerovan
