// A fake of the rules' shell and painter for tests: it records every call of both as one line of
// text, in the order the rules made them ("fill black", "draw cannon", "play ShotCue", "pause 800",
// "save 300", "timers 0 0", "dialog", "close", ...), answers the game-over dialog from a script,
// reads a settable clock and keeps the high score in memory. It also notes what the shot and the
// HUD looked like when they were drawn, and the cues played.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/Painter.h"
#include "core/Shell.h"

namespace kerovan::testing {

class RecordingShell : public Shell, public Painter {
 public:
  // What the shot looked like at a DrawShot call, and the HUD's numbers at a DrawHud call.
  struct DrawnShot {
    int32_t x, y, kind, flying;
  };
  struct DrawnHud {
    int32_t highScore, score;
  };

  std::vector<std::string> calls;
  int64_t clock = 0;
  std::deque<DialogAnswer> answers;        // dialog answers, in order; "end" once they run out
  std::optional<int32_t> storedHighScore;  // empty: nothing stored yet
  std::vector<DrawnShot> shots;
  std::vector<DrawnHud> huds;
  std::vector<Cue> played;  // every Play call's cue, in order

  // The calls recorded since the last Take(), which forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
  }

  int64_t ClockSeconds() override { return clock; }

  void FillStage(Fill colour) override {
    calls.push_back(colour == Fill::Black ? "fill black" : "fill blue");
  }
  void DrawTitle() override { calls.push_back("title"); }
  void DrawCannon(const GameState&) override { calls.push_back("draw cannon"); }
  void DrawShot(const GameState& s) override {
    calls.push_back("draw shot");
    shots.push_back({s.ShotX, s.ShotY, s.ShotKind, s.ShotFlying});
  }
  void DrawHud(const GameState& s) override {
    calls.push_back("hud");
    huds.push_back({s.HighScore, s.Score});
  }
  void DrawBoard(const GameState&) override { calls.push_back("draw board"); }
  void DrawCountdown(int32_t countdown) override {
    calls.push_back("countdown " + std::to_string(countdown));
  }

  void OpenPlayers() override { calls.push_back("open"); }
  void Play(Cue cue) override {
    calls.push_back("play " + std::string(CueName(cue)));
    played.push_back(cue);
  }
  void Stop(Cue cue) override { calls.push_back("stop " + std::string(CueName(cue))); }
  void Rewind(Cue cue) override { calls.push_back("rewind " + std::string(CueName(cue))); }

  void Pause(int32_t milliseconds) override {
    calls.push_back("pause " + std::to_string(milliseconds));
  }

  int32_t ReadHighScore(int32_t defaultValue) override {
    calls.push_back("read");
    return storedHighScore.value_or(defaultValue);
  }
  void WriteHighScore(int32_t value) override {
    calls.push_back("save " + std::to_string(value));
    storedHighScore = value;
  }

  void SetTimers(bool frameTimer, bool countdownTimer) override {
    calls.push_back(std::string("timers ") + (frameTimer ? "1" : "0") + " " +
                    (countdownTimer ? "1" : "0"));
  }
  DialogAnswer ShowGameOverDialog() override {
    calls.push_back("dialog");
    if (answers.empty()) return DialogAnswer::End;
    DialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void CloseMainWindow() override { calls.push_back("close"); }
};

}  // namespace kerovan::testing
