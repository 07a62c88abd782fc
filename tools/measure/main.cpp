// kerovan-measure: runs the real game (the same start-up, window, timers and presentation) and
// measures it from inside: the time from launch to the first title frame on the screen, the CPU
// used over 20 s on the title screen and over 20 s of a game, and the intervals between frames.
// It presses Enter and, at the end, Esc itself, as key events of the window.
// tools/measure/measure.sh runs it under Xvfb.
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Start.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double PhaseSeconds = 20.0;
constexpr double SettleSeconds = 1.0;  // after Enter, before the game's figures start

// CPU time of the whole process (`who` RUSAGE_SELF) or of the main thread alone (RUSAGE_THREAD):
// the difference is the audio threads' mixing and synthesis.
double CpuSeconds(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double RealtimeSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

void PushKey(Uint32 windowId, SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = windowId;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// One measured stretch: CPU share of one core, and the intervals between presented frames.
struct Phase {
  const char* name;
  Clock::time_point start{};
  double cpuStart = 0;
  double mainThreadStart = 0;
  std::vector<double> intervalsMs{};
  Clock::time_point lastFrame{};

  void Begin(Clock::time_point now) {
    start = now;
    lastFrame = now;
    cpuStart = CpuSeconds();
    mainThreadStart = CpuSeconds(RUSAGE_THREAD);
    intervalsMs.clear();
  }
  void Frame(Clock::time_point now) {
    intervalsMs.push_back(std::chrono::duration<double, std::milli>(now - lastFrame).count());
    lastFrame = now;
  }
  double Elapsed(Clock::time_point now) const {
    return std::chrono::duration<double>(now - start).count();
  }
  void Report(Clock::time_point now) {
    double wall = Elapsed(now);
    double cpu = CpuSeconds() - cpuStart;
    double mainThread = CpuSeconds(RUSAGE_THREAD) - mainThreadStart;
    std::vector<double> sorted = intervalsMs;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[static_cast<size_t>(q * (sorted.size() - 1))]; };
    std::printf(
        "%-6s CPU %.2f%% of one core (main thread %.2f%%) over %.1f s; %zu frames, interval "
        "median %.3f ms, p1 %.3f ms, p99 %.3f ms, max %.3f ms\n",
        name, 100.0 * cpu / wall, 100.0 * mainThread / wall, wall, sorted.size(), at(0.5), at(0.01),
        at(0.99), sorted.back());
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The launch time, as the script read the clock just before starting the program.
  double launchedAt = argc > 1 ? std::atof(argv[1]) : 0.0;
  enum { Title, Settling, Game, Done } stage = Title;
  Phase title{"title"}, game{"game"};
  Clock::time_point settleStart;
  bool first = true;

  int status = kerovan::app::RunKerovan([&](kerovan::app::MainWindow& form) {
    Uint32 windowId = form.WindowId();
    form.afterFrame = [&, windowId] {
      Clock::time_point now = Clock::now();
      if (first) {
        first = false;
        if (launchedAt > 0) {
          std::printf("first title frame presented %.1f ms after launch\n",
                      1000.0 * (RealtimeSeconds() - launchedAt));
        }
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
            PushKey(windowId, SDLK_ESCAPE);
            stage = Done;
          }
          break;
        case Done:
          break;
      }
    };
  });
  std::fflush(stdout);
  return status;
}
