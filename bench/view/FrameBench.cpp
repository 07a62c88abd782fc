// One full playing frame against a memcpy of the stage, and a frame that changes nothing. The full
// frame runs the rules' playing frame (black fill, cannon, shot, labels and both numbers, board and
// limit line) from the same mid-game state each time and draws all of the stage afresh; restoring
// that state is part of the measured time. The unchanged frame is what a still game costs: the
// rules' frame and the finding that nothing needs drawing.
// Run: build/bench/view/kerovan-bench-frame  (prints the medians and the full frame's ratio to the
// copy; target: ratio <= 3)
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/SilentShell.h"
#include "view/StagePainter.h"
#include "view/Surface.h"

namespace kerovan::view {
namespace {

// A game from a fixed seed with three starting rows, a few landed shots and one in flight.
GameState MidGameState(Shell& shell, Painter& painter) {
  Game game(shell, painter);
  game.CreateMainWindow();
  game.FrameTick();
  game.KeyDown(Key::Enter);
  for (const uint16_t key : {Key::Space, Key::Left, Key::Space, Key::Right, Key::Right}) {
    game.KeyDown(key);
    for (int frame = 0; frame < 12; ++frame) game.FrameTick();
  }
  game.KeyDown(Key::Space);
  game.FrameTick();
  return game.State();
}

// The same game once the shot has landed and the board is still.
GameState QuietGameState(Shell& shell, Painter& painter) {
  Game game(shell, painter);
  game.State() = MidGameState(shell, painter);
  for (int frame = 0; frame < 60; ++frame) game.FrameTick();
  return game.State();
}

void PlayingFrame(benchmark::State& state) {
  SilentShell shell(1700000000, 12300);
  StagePainter painter;
  const GameState start = MidGameState(shell, painter);
  Game game(shell, painter);
  for (auto _ : state) {
    game.State() = start;
    game.FrameTick();
    painter.RedrawStage();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlayingFrame);

void UnchangedFrame(benchmark::State& state) {
  SilentShell shell(1700000000, 12300);
  StagePainter painter;
  Game game(shell, painter);
  game.State() = QuietGameState(shell, painter);
  game.FrameTick();
  painter.TakeChangedArea();
  SDL_Rect changed{};
  for (auto _ : state) {
    game.FrameTick();
    changed = painter.TakeChangedArea();
    benchmark::DoNotOptimize(changed);
  }
  if (!SDL_RectEmpty(&changed)) state.SkipWithError("the quiet game's frame changed the stage");
}
BENCHMARK(UnchangedFrame);

void StageMemcpy(benchmark::State& state) {
  StagePainter painter;
  SDL_Surface* stage = painter.Stage();
  const size_t bytes = static_cast<size_t>(stage->pitch) * stage->h;
  std::vector<uint8_t> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), stage->pixels, bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(StageMemcpy);

// Prints as usual and keeps the medians (wall-clock and CPU), to print their ratios at the end.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  struct Median {
    double real = 0, cpu = 0;
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.aggregate_name != "median") continue;
      medians[run.run_name.function_name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
  }
  std::map<std::string, Median> medians;
};

}  // namespace
}  // namespace kerovan::view

int main(int argc, char** argv) {
  // Ten repetitions and their aggregates unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=10";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions.data(), aggregates.data()});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  kerovan::view::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto& m = reporter.medians;
  if (m.count("PlayingFrame") && m.count("StageMemcpy")) {
    const auto frame = m.at("PlayingFrame"), copy = m.at("StageMemcpy");
    std::cout << "median playing frame " << frame.real / 1000 << " us (CPU " << frame.cpu / 1000
              << " us), median stage memcpy " << copy.real / 1000 << " us (CPU " << copy.cpu / 1000
              << " us)\nratio " << frame.real / copy.real << " wall-clock, " << frame.cpu / copy.cpu
              << " CPU (target <= 3)\n";
  }
  if (m.count("UnchangedFrame")) {
    const auto still = m.at("UnchangedFrame");
    std::cout << "median unchanged frame " << still.real / 1000 << " us (CPU " << still.cpu / 1000
              << " us)\n";
  }
  return 0;
}
