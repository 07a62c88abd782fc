// The one way into the rules. Every event the game receives passes here: the keys (from the
// keyboard and, as the same key codes, from game controllers), both timers, the music players' end
// notifications, and the values the window reads on the rules' behalf (the clock's second at a
// deal, the stored high score, the game-over dialog's answer). Nothing else in the application
// calls the rules, so a pause can hold input back here and a recording sees all of it here. The
// mouse reaches the rules here as the keys it stands for: aiming as Left and Right, a click as a
// fire key.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/Statistics.h"
#include "core/Aim.h"
#include "core/Game.h"
#include "core/Recording.h"
#include "platform/Pause.h"

namespace kerovan::app {

class RulesGate {
 public:
  // While `pause` holds (none: never), the keys are held back here.
  RulesGate(Shell& shell, Painter& painter, const platform::Pause* pause = nullptr)
      : game_(shell, painter), pause_(pause) {}

  const GameState& State() const { return game_.State(); }

  // From now on every input that reaches the rules is also added to `recording` (none: nothing is
  // recorded). The music players' end notifications are not: they only start the music again.
  void Record(replay::Recording* recording) { recording_ = recording; }

  void CreateMainWindow() { game_.CreateMainWindow(); }
  void FrameTick() {
    SteerToAim();
    game_.FrameTick();
    tally_.FrameTaken(game_.State());
    if (recording_) recording_->FrameTick();
    ReleaseClicks();
  }
  void CountdownTick() {
    game_.CountdownTick();
    tally_.InputTaken(game_.State());
    if (recording_) recording_->CountdownTick();
  }
  // While the game is paused the keys are held back here, all but Esc, which still ends the
  // program. A pause is no event of the rules: nothing of it is recorded, and the timers that
  // stand still meanwhile simply bring no ticks.
  void KeyDown(uint16_t key) {
    if (pause_ != nullptr && pause_->Paused() && key != Key::Esc) return;
    game_.KeyDown(key);
    tally_.InputTaken(game_.State());
    if (recording_) recording_->KeyDown(key);
  }
  // The pointer over board column `column` during a game: at the next frame tick the cannon goes
  // there by as many Left or Right keys as it takes. Only the last column aimed at before the
  // tick counts.
  void Aim(int32_t column) { aim_ = column; }
  // A click that gives the rules `key`: at once, unless an aim waits for the next frame tick; then
  // just after that tick, so that the shot leaves from the column aimed at (the rules take a move
  // and a fire between two ticks from the old column).
  void Click(uint16_t key) {
    if (aim_) {
      heldClicks_.push_back(key);
    } else {
      KeyDown(key);
    }
  }
  void GameMusicEnded() { game_.GameMusicEnded(); }
  void TitleMusicEnded() { game_.TitleMusicEnded(); }
  // Draws the still frame's panels again; no input of the rules, so nothing is recorded.
  void DrawStill() { game_.DrawStill(); }

  // What the window read or asked on the rules' behalf, on its way to them.
  int64_t ClockSeconds(int64_t seconds) {
    if (recording_) recording_->ClockRead(seconds);
    return seconds;
  }
  // The run plays the daily deal of the day that starts at `dayStart`: the recording says so.
  void Daily(int64_t dayStart) {
    if (recording_) recording_->Daily(dayStart);
  }
  int32_t StoredHighScore(int32_t value) {
    if (recording_) recording_->HighScoreRead(value);
    return value;
  }
  // The statistics of the game whose game over it is, from the inputs it took; afresh after.
  Statistics TakeGameStatistics() { return tally_.TakeGame(game_.State()); }

  DialogAnswer Answer(DialogAnswer answer) {
    if (recording_) recording_->DialogAnswered(answer, game_.State());
    return answer;
  }

 private:
  void SteerToAim() {
    if (!aim_) return;
    const int32_t target = *aim_;
    aim_.reset();
    const GameState& s = game_.State();
    if (s.Playing != 1 || s.GameIsOver != 0) return;
    const int32_t steps = target - CannonColumn(s.CannonX);  // columns count up to the left
    for (int32_t i = 0; i < steps; ++i) KeyDown(Key::Left);
    for (int32_t i = 0; i > steps; --i) KeyDown(Key::Right);
  }
  void ReleaseClicks() {
    std::vector<uint16_t> clicks;
    clicks.swap(heldClicks_);
    for (const uint16_t key : clicks) {
      if (game_.State().Closed == 0) KeyDown(key);
    }
  }

  Game game_;
  GameTally tally_;
  const platform::Pause* pause_;
  replay::Recording* recording_ = nullptr;
  std::optional<int32_t> aim_;        // the column aimed at since the last frame tick
  std::vector<uint16_t> heldClicks_;  // clicks waiting for that tick
};

}  // namespace kerovan::app
