// The score table's part in a game played.
#include "app/ScoreKeeper.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <utility>

#include "app/NameEntry.h"
#include "app/RunRecorder.h"
#include "core/Recording.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
using platform::Fill;
using platform::Tr;

// The text has a fixed width with the largest unit first, so comparing two such strings as text
// compares their times. ParseLine accepts exactly this form.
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
  // Without a usable file the entries stay empty, and Enters and Count turn every game away.
  if (!usable_) {
    report_(Fill(Tr("the score table is not kept: \"{1}\" is not a regular file"), {file_.Path()}));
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
  // The test for points comes first because EntersTable would let a score of 0 into a table that
  // is not full.
  return usable_ && recorder_ != nullptr && score > 0 && EntersTable(entries_, table_, score);
}

std::string ScoreKeeper::Title() const {
  return day_.empty() ? std::string(Tr("The best games"))
                      : Fill(Tr("The daily deal of {1}"), {day_});
}

std::string ScoreKeeper::LastName() const {
  // This looks through all tables, not only the one being played.
  const auto newest =
      std::max_element(entries_.begin(), entries_.end(),
                       [](const ScoreEntry& a, const ScoreEntry& b) { return a.when < b.when; });
  return newest != entries_.end() ? newest->name : SystemUserName();
}

// The game is in the table shown at once; the file gets it once the run's file holds the game,
// merged there with what another copy of the game may have written meanwhile.
void ScoreKeeper::Enter(int32_t score, const std::string& name) {
  if (recorder_ == nullptr) return;
  // The run stays empty here because the file's name is known only on the writer's thread. Rows
  // and ShownEntries recognize this run's games by that empty field.
  ScoreEntry entry{table_, score, LocalNow(), "", recording_->GamesAnswered(), CleanName(name)};
  fresh_ = entry;
  entries_ = MergeScores(entries_, {entry});
  recorder_->AfterWritten(
      [file = file_, report = report_, entry, runName = runName_](const std::string& runFile) {
        if (runFile.empty()) {
          report(Fill(Tr("the game was not added to \"{1}\": it has no recording"), {file.Path()}));
          return;
        }
        {
          // ShownEntries reads the name under the same lock from the other thread.
          const std::lock_guard hold(runName->lock);
          runName->name = runFile;
        }
        ScoreEntry written = entry;
        written.run = runFile;
        try {
          file.Add(written);
        } catch (const std::exception& error) {
          report(Fill(Tr("the game was not added to the score table: {1}"), {error.what()}));
        }
      });
}

void ScoreKeeper::Count(const Statistics& game) {
  if (!usable_ || recorder_ == nullptr) return;
  // The run file's name is ignored, so a game counts even when its run has no file.
  recorder_->AfterWritten([report = report_, game](const std::string&) {
    try {
      StatisticsFile().Add(game);
    } catch (const std::exception& error) {
      report(Fill(Tr("the game was not counted in the statistics: {1}"), {error.what()}));
    }
  });
}

std::string ScoreKeeper::Footer() const {
  std::string unused;  // said once, at --stats
  const Statistics all = StatisticsFile().Read(unused);
  // This also keeps the average below from dividing by zero.
  if (all.games == 0) return {};
  // Whole-number division rounds down: 7680 frames at 64 a second show as 2 min, and so do 11000.
  return Fill(Tr("{1} games, {2} min, average {3}"),
              {std::to_string(all.games), std::to_string(all.frames / 64 / 60),
               std::to_string(all.scoreSum / all.games)});
}

std::vector<view::ScoreRow> ScoreKeeper::Rows() const {
  std::vector<view::ScoreRow> rows;
  for (const ScoreEntry& e : TableOf(entries_, table_)) {
    // The time and game number could match a game read from the file; the empty run tells this
    // run's entry apart.
    const bool fresh = fresh_ && fresh_->when == e.when && fresh_->game == e.game && e.run.empty();
    // The first 16 characters drop the seconds: "2026-12-17 20:31:05" shows as "2026-12-17 20:31".
    rows.push_back({e.score, e.name, e.when.substr(0, 16), fresh});
  }
  return rows;
}

std::vector<ScoreEntry> ScoreKeeper::ShownEntries() const {
  std::vector<ScoreEntry> shown = TableOf(entries_, table_);
  const std::lock_guard hold(runName_->lock);
  // Only the copies get the name; entries_ keeps the empty run that Rows needs for its mark.
  for (ScoreEntry& entry : shown) {
    if (entry.run.empty()) entry.run = runName_->name;
  }
  return shown;
}

}  // namespace kerovan::app
