// One run of the real program for an end-to-end test: a working folder holding the sound files,
// private data and configuration folders, the build's shared music cache, the program started on
// the test's X server, its exit status and its errors.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/TempFolder.h"

namespace kerovan::testing {

class GameRun {
 public:
  // The program is shown on `display` (none at all when empty); the sound files are written into
  // the working folder, all but those named in `leftOut`.
  explicit GameRun(const std::string& display, const std::vector<std::string>& leftOut = {});
  ~GameRun();  // kills the program if it still runs

  const TempFolder& DataHome() const { return dataHome_; }
  std::string HighScoreFile() const { return dataHome_.File("kerovan/KRV.INI"); }
  const TempFolder& ConfigHome() const { return configHome_; }
  std::string SettingsFile() const { return configHome_.File("kerovan/kerovan.ini"); }
  std::string ScoreFile() const { return dataHome_.File("kerovan/scores.txt"); }
  // The score table full of games no game beats, so that a game over asks for no name: for the
  // tests of what comes before and after the game-over dialog; before Start().
  void FillScoreTable();

  // Sets a variable of the program's environment over the run's own value; before Start().
  void SetEnvironment(const std::string& name, const std::string& value) {
    overrides_.push_back(name + "=" + value);
  }
  // The program's command-line arguments; before Start().
  void SetArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
  // A file in the program's working folder, where its sound files are.
  std::string WorkFile(const std::string& name) const { return work_.File(name); }

  // Run by the superuser, the program is started without its power to write where the file modes
  // forbid it, as any other user would be; before Start().
  void WithoutWriteOverride() { withoutWriteOverride_ = true; }

  void Start();
  // Sends `signal` to the program.
  void Signal(int signal);
  // The program's process id until its end has been seen.
  pid_t Pid() const { return pid_; }
  // The exit status once the program has ended within `timeout`; nothing if it still runs. A
  // sanitizer's report in the program's errors fails the test.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
  std::string ErrorOutput() const;

 private:
  void ExpectNoSanitizerReport() const;

  std::string display_;
  TempFolder work_;
  TempFolder dataHome_;
  TempFolder configHome_;
  pid_t pid_ = -1;
  bool withoutWriteOverride_ = false;
  std::vector<std::string> overrides_;
  std::vector<std::string> arguments_;
};

// Writes the cue table's sound files into `folder`: the project's generated ones when the build
// made them, otherwise small valid fixtures.
void WriteSoundFiles(const std::string& folder, const std::vector<std::string>& leftOut);

// Polls `condition` every 50 ms until it holds (true) or `timeout` has passed (false).
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A command run through the shell: its standard output (and its standard error when the command
// sends it there with 2>&1), and its exit status in `status`.
std::string CommandOutput(const std::string& command, int& status);

}  // namespace kerovan::testing
