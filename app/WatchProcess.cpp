// The run file's check, the watching process's start with posix_spawn, and its reaping.
#include "app/WatchProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/Application.h"
#include "platform/Translation.h"

// Opens a recording from the score table in a second process and collects that process once it has
// ended. WatchGame leads the way: RunFileInFolder checks the name and the file, WatchArguments
// builds the command, and Start spawns it with this environment. A failure at any step comes back
// as a WatchRefusal. Start also switches on the timer that calls Reap, which switches it off again
// when no child is left.
extern char** environ;

namespace kerovan::app {

namespace {
using platform::Fill;
using platform::Tr;

bool IsPlainName(const std::string& name) {
  // An empty name is refused before this: a game whose run's file is not written yet.
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// Translates `shown` itself, so callers pass it only marked with TrMark, while `message` arrives
// translated and filled in. `shown` must not be empty, as Refused() looks at nothing else.
WatchRefusal Refuse(const char* shown, std::string message) {
  return {Tr(shown), std::move(message)};
}
}  // namespace

std::string RunFileInFolder(const std::string& folder, const std::string& run,
                            WatchRefusal& refusal) {
  if (run.empty()) {
    refusal = Refuse(platform::TrMark("This game's recording is not written yet."),
                     Fill(Tr("the game has no recording in {1} yet"), {folder}));
    return {};
  }
  if (!IsPlainName(run)) {
    refusal = Refuse(
        platform::TrMark("This game's recording is not a file of the replays folder."),
        Fill(Tr("the score table names the recording \"{1}\", which is not a file name in {2}: it "
                "is not watched"),
             {run, folder}));
    return {};
  }
  const std::string path = folder + "/" + run;
  struct stat status {};
  // lstat describes a symbolic link itself, not its target, so a link fails the regular file test
  // below even when it points to a recording.
  if (lstat(path.c_str(), &status) != 0) {
    refusal = Refuse(platform::TrMark("This game's recording is gone from the replays folder."),
                     Fill(Tr("cannot watch \"{1}\": {2}"), {path, std::strerror(errno)}));
    return {};
  }
  if (!S_ISREG(status.st_mode)) {
    refusal = Refuse(platform::TrMark("This game's recording is not a file of the replays folder."),
                     Fill(Tr("cannot watch \"{1}\": it is not a regular file"), {path}));
    return {};
  }
  // Clears what an earlier call may have left: WatchGame decides by the refusal, not by the path.
  refusal = {};
  return path;
}

std::vector<std::string> WatchArguments(const std::string& program, const std::string& runPath,
                                        int32_t game) {
  return {program, "--watch", runPath, "--game", std::to_string(game)};
}

// Serves as argv[0] and in the message of a failed start; what Start runs is `executable_`, so the
// fallback name need not lead to a file.
std::string OwnProgramPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink(OwnExecutable, error);
  return error ? std::string("kerovan") : program.string();
}

WatchProcesses::WatchProcesses(platform::Application& app, std::string executable)
    : app_(app), executable_(std::move(executable)) {
  reaper_.onTimer = [this] { Reap(); };
  app_.AddTimer(reaper_);
}

WatchProcesses::~WatchProcesses() {
  Reap();
  app_.RemoveTimer(reaper_);
}

WatchRefusal WatchProcesses::Start(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers lead into `arguments`, which outlives the spawn; posix_spawn wants them non-const
  // and ended by a null.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  // Blocked and ignored signals would otherwise carry over into the new program. The two sets take
  // effect only through the flags set below.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t child = 0;
  const int error =
      posix_spawn(&child, executable_.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error number instead of setting errno, and `child` is a valid process
  // only when that is 0.
  if (error != 0) {
    return Refuse(platform::TrMark("The watching window could not be opened."),
                  Fill(Tr("cannot start {1} to watch a game: {2}"),
                       {arguments.front(), std::strerror(error)}));
  }
  running_.push_back(child);
  reaper_.SetEnabled(true);
  return {};
}

void WatchProcesses::Reap() {
  std::erase_if(running_, [](pid_t child) {
    int status = 0;
    // WNOHANG gives 0 for a child still running, which stays in the list. ECHILD means there is no
    // such child left to wait for; keeping it would leave the timer running for good.
    const pid_t ended = waitpid(child, &status, WNOHANG);
    return ended == child || (ended < 0 && errno == ECHILD);
  });
  if (running_.empty()) reaper_.SetEnabled(false);
}

WatchRefusal WatchGame(WatchProcesses& processes, const std::string& program,
                       const std::string& folder, const std::string& run, int32_t game) {
  WatchRefusal refusal;
  const std::string path = RunFileInFolder(folder, run, refusal);
  if (refusal.Refused()) return refusal;
  return processes.Start(WatchArguments(program, path, game));
}

}  // namespace kerovan::app
