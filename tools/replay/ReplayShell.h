// The replay tool's side of the rules' shell: the script's outside (clock, high-score store, dialog
// answers, timers, window), a record of the games the rules dealt and ended, and each outside
// effect printed as one line as it happens, when asked.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "core/GameState.h"
#include "core/ScriptedOutside.h"
#include "core/Shell.h"

namespace kerovan::replay {

// One game of the run: its score when the game-over dialog was shown, or, while it has not been
// shown, the score it has reached so far.
struct GameRecord {
  int32_t score = 0;
  bool over = false;
};

class ReplayShell final : public Shell {
 public:
  // Effects are printed to `events` when it is not null.
  explicit ReplayShell(std::ostream* events) : events_(events) {}
  // The rules' state, whose score each game records; until it is given, no game is recorded.
  void SetState(const GameState* state) { state_ = state; }

  ScriptedOutside& Outside() { return outside_; }
  const ScriptedOutside& Outside() const { return outside_; }
  bool FrameTimerOn() const { return outside_.FrameTimerOn(); }
  bool CountdownTimerOn() const { return outside_.CountdownTimerOn(); }
  bool Closed() const { return outside_.Closed(); }
  // Every game dealt so far, the last one's score as it stands now.
  std::vector<GameRecord> Games() const;

  // The clock is read once a deal, to seed it: each read begins a game.
  int64_t ClockSeconds() override;
  void OpenPlayers() override {}
  void Play(Cue cue) override;
  void Stop(Cue cue) override;
  void Rewind(Cue cue) override;
  void Pause(int32_t milliseconds) override;
  int32_t ReadHighScore(int32_t defaultValue) override;
  void WriteHighScore(int32_t value) override;
  void SetTimers(bool frameTimer, bool countdownTimer) override;
  DialogAnswer ShowGameOverDialog() override;
  void CloseMainWindow() override;

 private:
  void CueEvent(Cue cue, std::string_view command);

  std::ostream* events_;
  const GameState* state_ = nullptr;
  ScriptedOutside outside_;
  std::vector<GameRecord> games_;
};

}  // namespace kerovan::replay
