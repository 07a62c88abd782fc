// The rules' own cost, with a shell that draws, plays and waits for nothing: the deal of a new game
// (100000 deck exchanges) and one playing frame. Each benchmark reports its median over
// repetitions.
#include <benchmark/benchmark.h>

#include "core/Game.h"
#include "core/SilentShell.h"

namespace {

using kerovan::Game;
using kerovan::GameSteps;

class BenchShell final : public kerovan::SilentShell {
 public:
  BenchShell() : SilentShell(1000) {}
  kerovan::DialogAnswer ShowGameOverDialog() override { return kerovan::DialogAnswer::Again; }
};

void NewGame(benchmark::State& state) {
  BenchShell shell;
  kerovan::NullPainter painter;
  Game game(shell, painter);
  game.CreateMainWindow();
  for (auto _ : state) {
    GameSteps::NewGame(game);
    benchmark::DoNotOptimize(game.State().Deck.data());
  }
}
BENCHMARK(NewGame)->Repetitions(9)->ReportAggregatesOnly(true);

// A freshly dealt board holds no match, so every frame scans all seven shapes at every anchor and
// then tests the top row: the whole work of a frame in which nothing is flashing. The shot stays in
// the cannon, so the frames are all alike.
void PlayingFrame(benchmark::State& state) {
  BenchShell shell;
  kerovan::NullPainter painter;
  Game game(shell, painter);
  game.CreateMainWindow();
  GameSteps::NewGame(game);
  for (auto _ : state) {
    game.FrameTick();
    benchmark::DoNotOptimize(game.State().ShotKind);
  }
  if (game.State().MatchShape != kerovan::NoShape || game.State().GameIsOver != 0) {
    state.SkipWithError("the frame did not stay a quiet frame");
  }
}
BENCHMARK(PlayingFrame)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
