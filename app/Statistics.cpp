// The statistics' figures, their tally from the rules' state, their lines and their file.
#include "app/Statistics.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "app/FolderLock.h"
#include "platform/DataFolder.h"
#include "platform/DataLines.h"
#include "platform/Files.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
// Counts what happens in a game and keeps running totals in a small text file. GameTally compares
// each state of the rules with the one before it, and TakeGame hands over the finished game's
// figures and starts again from zero. StatisticsFile::Add then reads the stored totals, merges the
// game in and writes them back. Parsing, formatting and adding all go through Figures and
// ShapeNames, so a figure must be in one of them to be kept.
constexpr std::string_view FileName = "stats.txt";
constexpr std::string_view LockName = "stats.lock";
// Larger figures are refused on reading and sums are capped here, so an addition cannot overflow:
// two figures at the limit make 2^54, well inside int64_t.
constexpr int64_t MaxFigure = int64_t{1} << 53;  // far beyond any lifetime of play

// Each figure by its key in the file; the matches follow ShapeNames.
struct Figure {
  std::string_view key;
  int64_t Statistics::*field;
};
constexpr Figure Figures[] = {
    {"games", &Statistics::games}, {"frames", &Statistics::frames},
    {"shots", &Statistics::shots}, {"columns", &Statistics::columns},
    {"best", &Statistics::best},   {"score-sum", &Statistics::scoreSum},
};

int64_t* FieldOf(Statistics& statistics, std::string_view key) {
  for (const Figure& figure : Figures) {
    if (figure.key == key) return &(statistics.*figure.field);
  }
  for (size_t i = 0; i < ShapeNames.size(); ++i) {
    if (std::string("match-").append(ShapeNames[i].key) == key) return &statistics.matches[i];
  }
  return nullptr;
}

int64_t Capped(int64_t a, int64_t b) { return std::min(a + b, MaxFigure); }
}  // namespace

void Statistics::Add(const Statistics& other) {
  for (const Figure& figure : Figures) {
    // The best score is a maximum, not a sum: games of 300 and 500 give a best of 500 and a score
    // sum of 800.
    if (figure.field != &Statistics::best) {
      this->*figure.field = Capped(this->*figure.field, other.*figure.field);
    }
  }
  for (size_t i = 0; i < matches.size(); ++i) matches[i] = Capped(matches[i], other.matches[i]);
  best = std::max(best, other.best);
}

void GameTally::FrameTaken(const GameState& s) {
  if (s.Playing == 1 && s.GameIsOver == 0) ++game_.frames;
  InputTaken(s);
}

// While a game runs: a shot is a panel that starts to fly (the countdown's too), a match a
// MatchFound that is set, a cleared column one that leaves play (a deal brings them all back).
void GameTally::InputTaken(const GameState& s) {
  const bool playing = s.Playing == 1 && s.GameIsOver == 0;
  // Only the change from zero counts: ShotFlying going 0, 1, 1, 0, 1 gives two shots, however many
  // inputs arrive during a flight.
  if (playing && s.ShotFlying != 0 && shotFlying_ == 0) ++game_.shots;
  if (playing && s.MatchFound != 0 && matchFound_ == 0) {
    for (size_t i = 0; i < ShapeNames.size(); ++i) {
      if (ShapeNames[i].shape == s.MatchShape) ++game_.matches[i];
    }
  }
  if (playing && s.LiveColumns < liveColumns_) game_.columns += liveColumns_ - s.LiveColumns;
  // Remembered outside play as well, so that a flag already set when play starts is not taken for
  // a new event.
  shotFlying_ = s.ShotFlying;
  matchFound_ = s.MatchFound;
  liveColumns_ = s.LiveColumns;
}

// Call it once the game's last input is tallied. The remembered flags and column count stay, since
// the next state is compared with the last one seen; a negative score counts as 0.
Statistics GameTally::TakeGame(const GameState& s) {
  Statistics game = game_;
  game.games = 1;
  game.best = std::max(s.Score, 0);
  game.scoreSum = std::max(s.Score, 0);
  game_ = Statistics{};
  return game;
}

StatisticsText ParseStatistics(std::string_view text) {
  StatisticsText parsed;
  parsed.junk = platform::ForEachDataLine(text, [&](std::string_view line) {
    const size_t space = line.find(' ');
    // Without the test, npos + 1 would wrap to 0 and the whole line would pass as the value.
    const std::string_view value = space == std::string_view::npos ? "" : line.substr(space + 1);
    int64_t* field = FieldOf(parsed.statistics, line.substr(0, space));
    int64_t figure = -1;
    const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), figure);
    // The whole value must be a number in range: "12x" stops early and "-5" is below zero. A
    // refused line leaves the figure as it was; of two good lines with one key, the later wins.
    if (field == nullptr || error != std::errc() || stop != value.data() + value.size() ||
        figure < 0 || figure > MaxFigure) {
      return false;
    }
    *field = figure;
    return true;
  });
  return parsed;
}

std::string FormatStatistics(const Statistics& statistics) {
  std::string text = "# kerovan statistics\n";
  for (const Figure& figure : Figures) {
    text += std::string(figure.key) + " " + std::to_string(statistics.*figure.field) + "\n";
  }
  for (size_t i = 0; i < ShapeNames.size(); ++i) {
    text += "match-" + std::string(ShapeNames[i].key) + " " +
            std::to_string(statistics.matches[i]) + "\n";
  }
  return text;
}

std::string StatisticsReport(const Statistics& s) {
  using platform::Fill;
  using platform::Tr;
  std::string text = Fill(Tr("games played: {1}"), {std::to_string(s.games)}) + "\n";
  text += Fill(Tr("time played: {1} s"), {std::to_string(s.frames / 64)}) + "\n";
  text += Fill(Tr("shots fired: {1}"), {std::to_string(s.shots)}) + "\n";
  for (size_t i = 0; i < ShapeNames.size(); ++i) {
    text +=
        Fill(Tr("matches, {1}: {2}"), {ShapeNames[i].name, std::to_string(s.matches[i])}) + "\n";
  }
  text += Fill(Tr("columns cleared: {1}"), {std::to_string(s.columns)}) + "\n";
  text += Fill(Tr("best score: {1}"), {std::to_string(s.best)}) + "\n";
  // Whole points, rounded down: 1000 over 3 games gives 333, and no games give 0 instead of a
  // division by zero.
  text += Fill(Tr("average score: {1}"), {std::to_string(s.games > 0 ? s.scoreSum / s.games : 0)}) +
          "\n";
  return text;
}

StatisticsFile::StatisticsFile() : StatisticsFile(platform::UserDataFolder("kerovan")) {}

StatisticsFile::StatisticsFile(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/" + std::string(FileName)) {}

Statistics StatisticsFile::Read(std::string& message) const {
  const StatisticsText parsed =
      ParseStatistics(platform::ReadDataFile(path_, MaxStatisticsBytes, message));
  if (message.empty()) {
    message = platform::JunkMessage(path_, parsed.junk, platform::Tr("a figure of the statistics"));
  }
  return parsed.statistics;
}

void StatisticsFile::Add(const Statistics& game) const {
  // The read belongs inside the lock: two games ending together on a total of 10 must give 12,
  // where an earlier read could lose one of them.
  ReplaceUnderLock(folder_, path_, std::string(LockName), [&] {
    std::string unused;  // what cannot be read is replaced by what can
    Statistics all = Read(unused);
    all.Add(game);
    return FormatStatistics(all);
  });
}

}  // namespace kerovan::app
