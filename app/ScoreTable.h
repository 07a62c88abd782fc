// The table of the best games, beside KRV.INI in the data folder ("scores.txt"): the ten best of
// all runs, and the ten best of each day's daily deal (the 30 newest days kept). Each entry names
// the run's recording and the game in it, so that anyone can watch and verify it. One line a game:
//   best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 2 Anna
//   daily-2026-12-17 900 2026-12-17 21:02:11 2026-12-17_21-01-40.replay 1 Bo Li
// (the table, the score, the local date and time, the run's file, the game's number, the name to
// the end of the line). The file is read with a bound; a line that is not such a line is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DataLines.h"

namespace kerovan::app {

constexpr size_t GamesPerTable = 10;
constexpr size_t DailyTablesKept = 30;
constexpr size_t MaxNameLength = 16;
constexpr size_t MaxScoreFileBytes = 64 * 1024;
constexpr std::string_view BestTable = "best";

struct ScoreEntry {
  std::string table;  // BestTable, or DailyTable(day)
  int32_t score = 0;
  std::string when;  // "YYYY-MM-DD HH:MM:SS", local time
  std::string run;   // the run file's name in the replays folder
  int32_t game = 1;  // the game's number in its run, from 1
  std::string name;

  bool SameGame(const ScoreEntry& other) const {
    return table == other.table && run == other.run && game == other.game;
  }
};

// "daily-YYYY-MM-DD" for `day` given as "YYYY-MM-DD".
std::string DailyTable(std::string_view day);

// Whether `c` may be in a name: what the stage's font shows (printable ASCII).
bool IsNameCharacter(char c);
// `text` with what a name may not hold left out, cut to MaxNameLength.
std::string CleanName(std::string_view text);

struct ScoreFileText {
  std::vector<ScoreEntry> entries;  // in the file's order
  platform::JunkLines junk;
};
ScoreFileText ParseScores(std::string_view text);
std::string FormatScores(const std::vector<ScoreEntry>& entries);

// Better first: the higher score, then the earlier game.
bool Ranks(const ScoreEntry& a, const ScoreEntry& b);
// Both lists as one: each game once, each table ranked and cut to GamesPerTable, the newest
// DailyTablesKept daily tables; the best table first, then the days from the newest.
std::vector<ScoreEntry> MergeScores(std::vector<ScoreEntry> a, const std::vector<ScoreEntry>& b);
// Whether `score` would enter `table` of `entries` (merged as above).
bool EntersTable(const std::vector<ScoreEntry>& entries, std::string_view table, int32_t score);
// The entries of `table`, ranked.
std::vector<ScoreEntry> TableOf(const std::vector<ScoreEntry>& entries, std::string_view table);
// The run files the entries name: kept while they stay in a table.
std::set<std::string> RunsInTables(const std::vector<ScoreEntry>& entries);

// `kerovan --scores`: a heading line for each table, then one game a line: rank, score, name,
// date and time, the recording's path and the game's number, separated by tabs; control
// characters, tabs and backslashes escaped.
std::string ScoresText(const std::vector<ScoreEntry>& entries, const std::string& replayFolder);
std::string EscapeControls(std::string_view text);

class ScoreFile {
 public:
  ScoreFile();                             // in the user's data folder
  explicit ScoreFile(std::string folder);  // in `folder`, for tests

  const std::string& Path() const { return path_; }

  // The entries as the file holds them; none when it is missing. A file that cannot be read, or
  // junk lines in it, set `message` (one line naming the file); the rest is used.
  std::vector<ScoreEntry> Read(std::string& message) const;
  // Whether the file is there as a regular file, or missing where it can be made.
  bool Usable() const;

  // Adds `entry` to what the file holds now and replaces it atomically, while a lock beside it
  // keeps another copy of the game from writing between the read and the write. Returns the
  // merged entries. Throws std::runtime_error naming the file and the reason.
  std::vector<ScoreEntry> Add(const ScoreEntry& entry) const;

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace kerovan::app
