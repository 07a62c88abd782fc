// The score table's part in a game played.
#include "app/ScoreKeeper.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <utility>

#include "app/NameEntry.h"
#include "app/RunRecorder.h"
#include "core/Recording.h"

namespace kerovan::app {

namespace {
std::string LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}
}  // namespace

ScoreKeeper::ScoreKeeper(ScoreFile file, Report report)
    : file_(std::move(file)), usable_(file_.Usable()), report_(std::move(report)) {
  if (!usable_) {
    report_("the score table is not kept: \"" + file_.Path() + "\" is not a regular file");
    return;
  }
  std::string message;
  entries_ = file_.Read(message);
  if (!message.empty()) report_(message);
}

void ScoreKeeper::Record(const replay::Recording& recording, RunRecorder& recorder) {
  recording_ = &recording;
  recorder_ = &recorder;
}

void ScoreKeeper::PlayDaily(const std::string& day) {
  day_ = day;
  table_ = DailyTable(day);
}

bool ScoreKeeper::Enters(int32_t score) const {
  return usable_ && recorder_ != nullptr && score > 0 && EntersTable(entries_, table_, score);
}

std::string ScoreKeeper::Title() const {
  return day_.empty() ? "The best games" : "The daily deal of " + day_;
}

std::string ScoreKeeper::LastName() const {
  const auto newest =
      std::max_element(entries_.begin(), entries_.end(),
                       [](const ScoreEntry& a, const ScoreEntry& b) { return a.when < b.when; });
  return newest != entries_.end() ? newest->name : SystemUserName();
}

// The game is in the table shown at once; the file gets it once the run's file holds the game,
// merged there with what another copy of the game may have written meanwhile.
void ScoreKeeper::Enter(int32_t score, const std::string& name) {
  if (recorder_ == nullptr) return;
  ScoreEntry entry{table_, score, LocalNow(), "", recording_->GamesAnswered(), CleanName(name)};
  fresh_ = entry;
  entries_ = MergeScores(entries_, {entry});
  recorder_->AfterWritten([file = file_, report = report_, entry](const std::string& runFile) {
    if (runFile.empty()) {
      report("the game was not added to \"" + file.Path() + "\": it has no recording");
      return;
    }
    ScoreEntry written = entry;
    written.run = runFile;
    try {
      file.Add(written);
    } catch (const std::exception& error) {
      report(std::string("the game was not added to the score table: ") + error.what());
    }
  });
}

void ScoreKeeper::Count(const Statistics& game) {
  if (!usable_ || recorder_ == nullptr) return;
  recorder_->AfterWritten([report = report_, game](const std::string&) {
    try {
      StatisticsFile().Add(game);
    } catch (const std::exception& error) {
      report(std::string("the game was not counted in the statistics: ") + error.what());
    }
  });
}

std::string ScoreKeeper::Footer() const {
  std::string unused;  // said once, at --stats
  const Statistics all = StatisticsFile().Read(unused);
  if (all.games == 0) return {};
  return std::to_string(all.games) + " games, " + std::to_string(all.frames / 64 / 60) +
         " min, average " + std::to_string(all.scoreSum / all.games);
}

std::vector<view::ScoreRow> ScoreKeeper::Rows() const {
  std::vector<view::ScoreRow> rows;
  for (const ScoreEntry& e : TableOf(entries_, table_)) {
    const bool fresh = fresh_ && fresh_->when == e.when && fresh_->game == e.game && e.run.empty();
    rows.push_back({e.score, e.name, e.when.substr(0, 16), fresh});
  }
  return rows;
}

}  // namespace kerovan::app
