// kerovan-measure: runs the real game (the same start-up, window, timers and presentation) and
// measures it from inside: the time from launch to the first title frame on the screen, then over
// four stretches of 20 s (the title screen, a game left alone, a game with a fire key every
// second, the game paused) the CPU used by the whole process and by each sort of thread, how often
// the main thread ran, and the intervals between frames, and the CPU of the whole run. It presses
// the keys itself, as key events of the window, and ends with Esc. With KEROVAN_MEASURE_CONTROLLER
// set, a virtual game controller is plugged in for the whole run. tools/measure/measure.sh runs it
// under Xvfb. With KEROVAN_MEASURE_SERVER naming the sound server's processes (their ids, separated
// by commas: PipeWire's daemons are three), each stretch also gives the servers' CPU together and
// the stream's latencies as the server reports them; KEROVAN_MEASURE_KEY_LOG names a file that gets
// the steady clock's time of each fire key (and KEROVAN_MEASURE_MARK_SERVER marks of a PulseAudio
// daemon's log clock on it); KEROVAN_MEASURE_SECONDS shortens the stretches.
#include <SDL.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/MainWindow.h"
#include "app/Start.h"

namespace {

using Clock = std::chrono::steady_clock;
const double PhaseSeconds = std::getenv("KEROVAN_MEASURE_SECONDS")
                                ? std::atof(std::getenv("KEROVAN_MEASURE_SECONDS"))
                                : 20.0;
constexpr double SettleSeconds = 1.0;  // after Enter, before the game's figures start
constexpr double FireEverySeconds = 1.0;

// CPU time of the whole process, the threads that have ended included.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU time of the calling thread (the main thread, where the loop runs).
double MainThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double RealtimeSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// The threads running now, by the kernel's account: each one's name, its CPU time in nanoseconds
// and how many times it was put on a CPU (a thread that sleeps between frames: its wake-ups).
struct ThreadUse {
  std::string name;
  double cpuNs = 0;
  double runs = 0;
};

std::map<int, ThreadUse> ReadThreads() {
  std::map<int, ThreadUse> threads;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    ThreadUse use;
    std::ifstream(entry.path() / "comm") >> use.name;
    double waitNs = 0;
    if (!(std::ifstream(entry.path() / "schedstat") >> use.cpuNs >> waitNs >> use.runs)) continue;
    threads[std::stoi(entry.path().filename().string())] = use;
  }
  return threads;
}

// The CPU shares of the main thread, SDL's audio threads (mixing and synthesis) and the rest.
struct ThreadShares {
  double main = 0, audio = 0, other = 0, mainRuns = 0;
};

ThreadShares SharesSince(const std::map<int, ThreadUse>& before, double wallSeconds) {
  ThreadShares shares;
  const int mainId = static_cast<int>(getpid());
  for (const auto& [id, now] : ReadThreads()) {
    auto earlier = before.find(id);
    const double cpuNs = now.cpuNs - (earlier != before.end() ? earlier->second.cpuNs : 0);
    const double share = 100.0 * cpuNs / 1e9 / wallSeconds;
    if (id == mainId) {
      shares.main = share;
      shares.mainRuns = now.runs - (earlier != before.end() ? earlier->second.runs : 0);
    } else if (now.name.starts_with("SDLAudio")) {
      shares.audio += share;
    } else {
      shares.other += share;
    }
  }
  return shares;
}

// The sound server's processes named by the script; none when it names none.
std::vector<int> ServerProcesses() {
  std::vector<int> pids;
  const char* list = std::getenv("KEROVAN_MEASURE_SERVER");
  for (const char* at = list; at != nullptr && *at != '\0';) {
    char* end = nullptr;
    const long pid = std::strtol(at, &end, 10);
    if (end == at) break;
    if (pid > 0) pids.push_back(static_cast<int>(pid));
    at = *end == ',' ? end + 1 : end;
  }
  return pids;
}

// What the servers' threads have used: CPU time in seconds, and how often they have been put to
// sleep and woken since they started (their context switches). The switches follow the stream's
// and the sink's timing alone; the CPU time also counts what a shared virtual machine adds to each
// wake-up, which comes and goes with the host's load.
struct ServerUse {
  double cpuSeconds = 0;
  double switches = 0;
};

ServerUse ServerUseSoFar() {
  ServerUse use;
  for (const int pid : ServerProcesses()) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tasks, error)) {
      double cpuNs = 0;
      if (std::ifstream(entry.path() / "schedstat") >> cpuNs) use.cpuSeconds += cpuNs / 1e9;
      std::ifstream status(entry.path() / "status");
      for (std::string field; status >> field;) {
        double count = 0;
        if (field.ends_with("ctxt_switches:") && status >> count) use.switches += count;
      }
    }
  }
  return use;
}

// The latencies the server reports for our stream and for its sink (a sink wakes about once in its
// latency to mix), one line.
void PrintServerLatencies() {
  std::string line;
  for (const char* command : {"pactl list sink-inputs", "pactl list sinks"}) {
    FILE* pipe = popen(command, "r");
    if (pipe == nullptr) return;
    char text[512];
    while (std::fgets(text, sizeof text, pipe) != nullptr) {
      if (std::strstr(text, "Latency") == nullptr) continue;
      std::string item = text;
      item.erase(0, item.find_first_not_of(" \t"));
      item.erase(item.find_last_not_of(" \n") + 1);
      line += (line.empty() ? "" : "; ") + item;
    }
    pclose(pipe);
  }
  std::printf("       server reports: %s\n", line.c_str());
}

void PushKey(Uint32 windowId, SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = windowId;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// The steady clock, as the key log gives it.
double SteadySeconds() {
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// With KEROVAN_MEASURE_MARK_SERVER naming a PulseAudio daemon, the key log starts with "mark BEFORE
// AFTER" lines: the steady clock just before and after each of 20 hang-up signals, which the
// daemon's debug log times as it takes them ("Got signal SIGHUP"), so that the script can read the
// log's times on the keys' clock.
void MarkServerClock(FILE* keyLog) {
  const char* server = std::getenv("KEROVAN_MEASURE_MARK_SERVER");
  if (keyLog == nullptr || server == nullptr) return;
  const auto pid = static_cast<pid_t>(std::atol(server));
  for (int mark = 0; mark < 20; ++mark) {
    const double before = SteadySeconds();
    kill(pid, SIGHUP);
    std::fprintf(keyLog, "mark %.6f %.6f\n", before, SteadySeconds());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::fflush(keyLog);
}

// The keys that aim the cannon at the live column holding the fewest panels (but one at least),
// then the fire key: a game that goes on for the whole stretch, no column overflowing and no shot
// missing.
void PushAimedFire(Uint32 windowId, const kerovan::GameState& s, FILE* keyLog) {
  int best = 0, fewest = kerovan::PlayRows + 1;
  for (int col = 0; col < s.LiveColumns; ++col) {
    int panels = 0;
    for (int row = 0; row < kerovan::PlayRows; ++row) panels += s.Cells[row][col].Kind >= 0;
    if (panels > 0 && panels < fewest) fewest = panels, best = col;
  }
  const int target = s.Cells[0][best].X - kerovan::ShotInCannonDX;
  const SDL_Keycode move = target > s.CannonX ? SDLK_RIGHT : SDLK_LEFT;
  for (int step = 0; step < std::abs(target - s.CannonX) / kerovan::CellStep; ++step) {
    PushKey(windowId, move);
  }
  if (keyLog != nullptr) {
    std::fprintf(keyLog, "key %.6f\n", SteadySeconds());
    std::fflush(keyLog);
  }
  PushKey(windowId, SDLK_SPACE);
}

// A game controller of SDL's own, plugged in for the whole run, untouched: what having a
// controller plugged in costs.
void PlugVirtualController() {
  if (SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                SDL_CONTROLLER_BUTTON_MAX, 0) < 0) {
    std::fprintf(stderr, "kerovan-measure: no virtual controller: %s\n", SDL_GetError());
  }
}

// One measured stretch: CPU shares, and the intervals between frame ticks.
struct Phase {
  const char* name;
  Clock::time_point start{};
  double cpuStart = 0;
  std::map<int, ThreadUse> threadsStart{};
  std::vector<double> intervalsMs{};
  Clock::time_point lastFrame{};
  ServerUse serverStart{};

  void Begin(Clock::time_point now) {
    start = now;
    lastFrame = now;
    cpuStart = ProcessCpuSeconds();
    threadsStart = ReadThreads();
    intervalsMs.clear();
    if (!ServerProcesses().empty()) serverStart = ServerUseSoFar();
  }
  void Frame(Clock::time_point now) {
    intervalsMs.push_back(std::chrono::duration<double, std::milli>(now - lastFrame).count());
    lastFrame = now;
  }
  double Elapsed(Clock::time_point now) const {
    return std::chrono::duration<double>(now - start).count();
  }
  void Report(Clock::time_point now) {
    const double wall = Elapsed(now);
    const double cpu = ProcessCpuSeconds() - cpuStart;
    const ThreadShares threads = SharesSince(threadsStart, wall);
    std::vector<double> sorted = intervalsMs;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) sorted.push_back(0);  // paused: no frame drawn
    auto at = [&](double q) { return sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
    std::printf(
        "%-6s CPU %.2f%% of one core (main thread %.2f%%, audio %.2f%%, other %.2f%%) over %.1f s; "
        "main thread ran %.1f times a second\n"
        "       %zu frames, interval median %.3f ms, p1 %.3f ms, p99 %.3f ms, max %.3f ms\n",
        name, 100.0 * cpu / wall, threads.main, threads.audio, threads.other, wall,
        threads.mainRuns / wall, intervalsMs.size(), at(0.5), at(0.01), at(0.99), sorted.back());
    if (ServerProcesses().empty()) return;
    const ServerUse server = ServerUseSoFar();
    std::printf("       sound server CPU %.2f%% of one core, %.0f wake-ups a second\n",
                100.0 * (server.cpuSeconds - serverStart.cpuSeconds) / wall,
                (server.switches - serverStart.switches) / wall);
    PrintServerLatencies();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The launch time, as the script read the clock just before starting the program.
  double launchedAt = argc > 1 ? std::atof(argv[1]) : 0.0;
  enum { Title, Settling, Game, Firing, Done } stage = Title;
  Phase title{"title"}, game{"game"}, firing{"firing"}, paused{"paused"};
  Clock::time_point settleStart;
  double nextFire = 0;
  bool first = true;
  std::thread pausedStretch;
  FILE* keyLog = std::getenv("KEROVAN_MEASURE_KEY_LOG") != nullptr
                     ? std::fopen(std::getenv("KEROVAN_MEASURE_KEY_LOG"), "w")
                     : nullptr;
  MarkServerClock(keyLog);

  int status = kerovan::app::RunKerovan([&](kerovan::app::MainWindow& form) {
    if (std::getenv("KEROVAN_MEASURE_CONTROLLER") != nullptr) PlugVirtualController();
    Uint32 windowId = form.WindowId();
    form.afterFrame = [&, windowId] {
      Clock::time_point now = Clock::now();
      if (first) {
        first = false;
        if (launchedAt > 0) {
          std::printf(
              "first title frame presented %.1f ms after launch (CPU %.1f ms, main thread "
              "%.1f ms)\n",
              1000.0 * (RealtimeSeconds() - launchedAt), 1000.0 * ProcessCpuSeconds(),
              1000.0 * MainThreadCpuSeconds());
        }
        std::printf("audio driver: %s\n",
                    SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "none");
        title.Begin(now);
        return;
      }
      switch (stage) {
        case Title:
          title.Frame(now);
          if (title.Elapsed(now) >= PhaseSeconds) {
            title.Report(now);
            PushKey(windowId, SDLK_RETURN);
            settleStart = now;
            stage = Settling;
          }
          break;
        case Settling:
          if (std::chrono::duration<double>(now - settleStart).count() >= SettleSeconds) {
            game.Begin(now);
            stage = Game;
          }
          break;
        case Game:
          game.Frame(now);
          if (game.Elapsed(now) >= PhaseSeconds) {
            game.Report(now);
            firing.Begin(now);
            nextFire = 0;
            stage = Firing;
          }
          break;
        case Firing:
          firing.Frame(now);
          if (firing.Elapsed(now) >= nextFire) {
            PushAimedFire(windowId, form.State(), keyLog);
            nextFire += FireEverySeconds;
          }
          if (firing.Elapsed(now) >= PhaseSeconds) {
            firing.Report(now);
            PushKey(windowId, SDLK_p);
            // No frame is drawn while paused: the stretch is timed on a thread of its own.
            pausedStretch = std::thread([&paused, windowId] {
              std::this_thread::sleep_for(std::chrono::duration<double>(SettleSeconds));
              paused.Begin(Clock::now());
              std::this_thread::sleep_for(std::chrono::duration<double>(PhaseSeconds));
              paused.Report(Clock::now());
              PushKey(windowId, SDLK_ESCAPE);
            });
            stage = Done;
          }
          break;
        case Done:
          break;
      }
    };
  });
  if (pausedStretch.joinable()) pausedStretch.join();
  if (keyLog != nullptr) std::fclose(keyLog);
  // From launch to the end, the music's rendering thread included (the cold run's extra work).
  std::printf("whole run: CPU %.2f s, main thread %.2f s\n", ProcessCpuSeconds(),
              MainThreadCpuSeconds());
  std::fflush(stdout);
  return status;
}
