// Watching a game of the score table from the table: the run file its entry names is taken only as
// a file of the replays folder, and `kerovan --watch FILE --game N` is started as a second process
// of this very program (never through a shell), which the message loop reaps once it has ended.
// The watching window outlives the game: it is the player's own window, ended by its own Esc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Timer.h"

namespace kerovan::platform {
class Application;
}

namespace kerovan::app {

// The executable of the running process, whatever became of its path since it started.
constexpr const char* OwnExecutable = "/proc/self/exe";

// How often the loop looks whether a watching process has ended.
constexpr std::chrono::milliseconds ReapInterval{500};

// Why a table entry cannot be watched, in a line for the screen and a message for standard error
// (naming the file); both empty when it can.
struct WatchRefusal {
  std::string shown;
  std::string message;
  bool Refused() const { return !shown.empty(); }
};

// The path of the run file `run` of a table's entry in `folder`: a plain name (no '/', not "." nor
// "..") of a regular file there, links not followed. Otherwise `refusal` says why and the path is
// empty.
std::string RunFileInFolder(const std::string& folder, const std::string& run,
                            WatchRefusal& refusal);

// The argument list of the watching process: `program` --watch `runPath` --game `game`.
std::vector<std::string> WatchArguments(const std::string& program, const std::string& runPath,
                                        int32_t game);

// This program's own executable, as argv[0] names it to the watching process.
std::string OwnProgramPath();

class WatchProcesses {
 public:
  // Adds the reaping timer to `app`'s loop, which outlives this. The processes run `executable`:
  // this program's own, or another in tests.
  explicit WatchProcesses(platform::Application& app, std::string executable = OwnExecutable);
  // Reaps what has ended; the watching processes still running go on.
  ~WatchProcesses();
  WatchProcesses(const WatchProcesses&) = delete;
  WatchProcesses& operator=(const WatchProcesses&) = delete;

  // Starts the executable with `arguments` (argv[0] first) and the game's environment;
  // the child gets no descriptor of the game's but the standard three, and the default signal
  // handling. Returns the refusal when it could not be started.
  WatchRefusal Start(const std::vector<std::string>& arguments);

  // The watching processes started that have not been reaped yet.
  const std::vector<pid_t>& Running() const { return running_; }
  // Reaps those that have ended, without waiting.
  void Reap();

 private:
  platform::Application& app_;
  std::string executable_;
  std::vector<pid_t> running_;
  platform::Timer reaper_{ReapInterval};
};

// The game `game` of run file `run` in `folder`, watched by a process that `processes` start as
// `program`; the refusal when it cannot be.
WatchRefusal WatchGame(WatchProcesses& processes, const std::string& program,
                       const std::string& folder, const std::string& run, int32_t game);

}  // namespace kerovan::app
