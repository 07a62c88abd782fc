// Recording a run, measured. The cost on the message loop: a quiet playing frame through the
// rules' gate, without a recording and with one whose recorder hands the lines to its writer
// thread once a second (64 frames), as the game does, and that recording's part alone; a cannon
// move every 16 frames gives the lines something to hold. And the size of a recorded hour: an hour
// of frame ticks, countdown ticks and keys at a steady rate, with games that end and start again,
// counted in bytes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>

#include "app/RulesGate.h"
#include "app/RunRecorder.h"
#include "core/SilentShell.h"

namespace {

using kerovan::DialogAnswer;
using kerovan::app::RulesGate;

constexpr int64_t FramesPerSecond = 64;

// The window's side as the gate sees it: a moving clock, a store, "again" at every game over.
class GateShell final : public kerovan::SilentShell {
 public:
  RulesGate* gate = nullptr;
  int64_t clock = 1000;
  bool timersOn = false;
  int32_t stored = 0;
  int64_t gamesOver = 0;

  int64_t ClockSeconds() override { return gate->ClockSeconds(clock); }
  int32_t ReadHighScore(int32_t) override { return gate->StoredHighScore(stored); }
  void WriteHighScore(int32_t value) override { stored = value; }
  void SetTimers(bool frameTimer, bool) override { timersOn = frameTimer; }
  DialogAnswer ShowGameOverDialog() override {
    ++gamesOver;
    return gate->Answer(DialogAnswer::Again);
  }
};

// A game just dealt, with the gate recording into `recording` when it is given.
struct Table {
  explicit Table(kerovan::replay::Recording* recording) {
    shell.gate = &gate;
    gate.Record(recording);
    gate.CreateMainWindow();
    gate.KeyDown(kerovan::Key::Enter);
  }
  GateShell shell;
  kerovan::NullPainter painter;
  RulesGate gate{shell, painter};
};

// A folder for the recorder's files, removed afterwards.
struct BenchFolder {
  BenchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kerovan-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~BenchFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

void MoveNow(RulesGate& gate, int64_t frame) {
  if (frame % 16 == 0) gate.KeyDown(frame % 32 == 0 ? kerovan::Key::Left : kerovan::Key::Right);
}

void FrameTick(benchmark::State& state) {
  Table table(nullptr);
  int64_t frame = 0;
  for (auto _ : state) {
    MoveNow(table.gate, ++frame);
    table.gate.FrameTick();
    benchmark::DoNotOptimize(table.gate.State().CannonX);
  }
}
BENCHMARK(FrameTick)->Repetitions(9)->ReportAggregatesOnly(true);

void RecordedFrameTick(benchmark::State& state) {
  BenchFolder folder;
  kerovan::replay::Recording recording;
  Table table(&recording);
  std::string failure;  // written by the writer's thread, read after Finish
  kerovan::app::RunRecorder recorder(recording, folder.path + "/replays", std::time(nullptr),
                                     [&](const std::string& message) { failure = message; });
  int64_t frame = 0;
  for (auto _ : state) {
    MoveNow(table.gate, ++frame);
    table.gate.FrameTick();
    if (frame % FramesPerSecond == 0) recorder.Flush();
    benchmark::DoNotOptimize(table.gate.State().CannonX);
  }
  recorder.Finish();
  if (!failure.empty()) state.SkipWithError(failure.c_str());
}
BENCHMARK(RecordedFrameTick)->Repetitions(9)->ReportAggregatesOnly(true);

// What the gate adds to a frame on its own, without the rules: the tick counted, a key line every
// 16 frames, and the lines handed to the writer thread once a second (which writes them to disk).
void RecordingAlone(benchmark::State& state) {
  BenchFolder folder;
  kerovan::replay::Recording recording;
  std::string failure;  // written by the writer's thread, read after Finish
  kerovan::app::RunRecorder recorder(recording, folder.path + "/replays", std::time(nullptr),
                                     [&](const std::string& message) { failure = message; });
  int64_t frame = 0;
  for (auto _ : state) {
    if (++frame % 16 == 0)
      recording.KeyDown(frame % 32 == 0 ? kerovan::Key::Left : kerovan::Key::Right);
    recording.FrameTick();
    if (frame % FramesPerSecond == 0) recorder.Flush();
  }
  recorder.Finish();
  if (!failure.empty()) state.SkipWithError(failure.c_str());
}
BENCHMARK(RecordingAlone)->Repetitions(9)->ReportAggregatesOnly(true);

// An hour at `keys per second` (the state's argument), each key Left, Right or a fire at random
// moments; the counters give the recording's bytes and the games it holds.
void RecordedHour(benchmark::State& state) {
  const double keysPerFrame = static_cast<double>(state.range(0)) / FramesPerSecond;
  for (auto _ : state) {
    kerovan::replay::Recording recording;
    Table table(&recording);
    std::mt19937 random(1);
    std::bernoulli_distribution press(keysPerFrame);
    const uint16_t keys[] = {kerovan::Key::Left, kerovan::Key::Right, kerovan::Key::Space};
    size_t bytes = 0;
    for (int64_t frame = 1; frame <= 3600 * FramesPerSecond; ++frame) {
      if (press(random)) table.gate.KeyDown(keys[random() % 3]);
      table.gate.FrameTick();
      if (frame % FramesPerSecond == 0) {
        ++table.shell.clock;
        table.gate.CountdownTick();
        bytes += recording.TakeText().size();
      }
    }
    recording.End();
    bytes += recording.TakeText().size();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["games"] = static_cast<double>(table.shell.gamesOver);
  }
}
BENCHMARK(RecordedHour)->Arg(1)->Arg(4)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
