// The rules' own cost, with a shell that draws, plays and waits for nothing: the deal of a new game
// (100000 deck exchanges) and one playing frame. Each benchmark reports its median over
// repetitions.
#include <benchmark/benchmark.h>

#include "core/Game.h"
#include "core/Shell.h"

namespace {

using kerovan::Cue;
using kerovan::Fill;
using kerovan::Game;
using kerovan::GameState;

class SilentShell final : public kerovan::Shell {
 public:
  int64_t ClockSeconds() override { return 1000; }
  void FillStage(Fill) override {}
  void DrawTitle() override {}
  void DrawCannon(const GameState&) override {}
  void DrawShot(const GameState&) override {}
  void DrawHud(const GameState&) override {}
  void DrawBoard(const GameState&) override {}
  void DrawCountdown(int32_t) override {}
  void OpenPlayers() override {}
  void Play(Cue) override {}
  void Stop(Cue) override {}
  void Rewind(Cue) override {}
  void Pause(int32_t) override {}
  int32_t ReadHighScore(int32_t defaultValue) override { return defaultValue; }
  void WriteHighScore(int32_t) override {}
  void SetTimers(bool, bool) override {}
  int32_t ShowGameOverDialog() override { return kerovan::mrOk; }
  void CloseMainWindow() override {}
};

void NewGame(benchmark::State& state) {
  SilentShell shell;
  Game game(shell);
  game.CreateMainWindow();
  for (auto _ : state) {
    game.NewGame();
    benchmark::DoNotOptimize(game.State().Deck.data());
  }
}
BENCHMARK(NewGame)->Repetitions(9)->ReportAggregatesOnly(true);

// A freshly dealt board holds no match, so every frame scans all seven shapes at every anchor and
// then tests the top row: the whole work of a frame in which nothing is flashing. The shot stays in
// the cannon, so the frames are all alike.
void PlayingFrame(benchmark::State& state) {
  SilentShell shell;
  Game game(shell);
  game.CreateMainWindow();
  game.NewGame();
  for (auto _ : state) {
    game.Timer1Timer();
    benchmark::DoNotOptimize(game.State().ShotKind);
  }
  if (game.State().MatchShape != kerovan::NoShape || game.State().GameIsOver != 0) {
    state.SkipWithError("the frame did not stay a quiet frame");
  }
}
BENCHMARK(PlayingFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
