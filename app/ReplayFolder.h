// The replays folder, $XDG_DATA_HOME/kerovan/replays: a recording per run, named by the local date
// and time of its start ("2026-12-17_06-03-26.replay", "..._2.replay" for a second run in the same
// second), the last RunsKept of them kept; and best.replay, the run that holds the best game so
// far, its score in its first line ("# best 1200"), never removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kerovan::app {

constexpr size_t RunsKept = 50;

// The folder in the user's data folder for this program.
std::string ReplayFolder();
std::string BestReplayPath(const std::string& folder);

// The name of a run's file started at `start` (local time); `attempt` 1 for the first choice, 2 and
// on when a file of that name is there already.
std::string RunFileName(const std::tm& start, int attempt);
bool IsRunFileName(std::string_view name);

// A run's file, created afresh in `folder` (which must exist) and open for writing.
struct RunFile {
  std::string path;
  int fd = -1;
};
// Throws std::runtime_error naming the file and the reason.
RunFile CreateRunFile(const std::string& folder, const std::tm& start);

// Removes the oldest run files of `folder` (by name) until `kept` are left, never `current` nor one
// named in `inTables` (the runs of the score table's games); a file that cannot be removed stays.
void RemoveOldRuns(const std::string& folder, const std::string& current, size_t kept,
                   const std::set<std::string>& inTables = {});

// The best score that best.replay's first line gives, or nothing when there is no such file or
// line.
std::optional<int32_t> ReadBestScore(const std::string& path);
// best.replay's text: the score line, then the run's recording.
std::string BestReplayText(int32_t score, std::string_view recording);

}  // namespace kerovan::app
