// The statistics of every game played, beside the score table in the data folder ("stats.txt"):
// games played, time played, shots fired (the countdown's own among them), the matches of each of
// the seven shapes, columns cleared, the best score and the sum of the scores (for the average).
// Each game's figures are taken from its own inputs as the gate hands them to the rules
// (GameTally), and added to what the file holds at its game over, under a lock. One "key value" a
// line; a line that is not such a line is skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/GameState.h"
#include "platform/DataLines.h"

namespace kerovan::app {

struct ShapeName {
  Shape shape;
  std::string_view key;   // in the file
  std::string_view name;  // printed
};
constexpr std::array<ShapeName, 7> ShapeNames = {{
    {ShapeTee, "tee", "tee"},
    {ShapeRow3, "row3", "row of three"},
    {ShapeColumn3, "column3", "column of three"},
    {ShapeHookA, "hook-a", "hook"},
    {ShapeHookB, "hook-b", "hook, mirrored"},
    {ShapeRow2, "row2", "row of two"},
    {ShapeColumn2, "column2", "column of two"},
}};

struct Statistics {
  int64_t games = 0;
  int64_t frames = 0;  // frame ticks while a game runs: 64 a second
  int64_t shots = 0;
  std::array<int64_t, ShapeNames.size()> matches{};
  int64_t columns = 0;
  int64_t best = 0;
  int64_t scoreSum = 0;

  void Add(const Statistics& other);
  friend bool operator==(const Statistics&, const Statistics&) = default;
};

// One game's figures, from the rules' state after each input it took.
class GameTally {
 public:
  void FrameTaken(const GameState& s);
  void InputTaken(const GameState& s);
  // The game just over, with its score; the tally starts afresh.
  Statistics TakeGame(const GameState& s);

 private:
  Statistics game_;
  int32_t shotFlying_ = 0;
  int32_t matchFound_ = 0;
  int32_t liveColumns_ = PlayColumns;
};

// A statistics file is read up to this size.
constexpr size_t MaxStatisticsBytes = 4096;

struct StatisticsText {
  Statistics statistics;
  platform::JunkLines junk;
};
StatisticsText ParseStatistics(std::string_view text);
std::string FormatStatistics(const Statistics& statistics);
// `kerovan --stats`: a figure a line.
std::string StatisticsReport(const Statistics& statistics);

class StatisticsFile {
 public:
  StatisticsFile();                             // in the user's data folder
  explicit StatisticsFile(std::string folder);  // in `folder`, for tests

  const std::string& Path() const { return path_; }
  // What the file holds (nothing when missing); a file that cannot be read, or junk in it, sets
  // `message`.
  Statistics Read(std::string& message) const;
  // Adds `game` to what the file holds now, under a lock, and replaces it atomically. Throws
  // std::runtime_error naming the file.
  void Add(const Statistics& game) const;

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace kerovan::app
