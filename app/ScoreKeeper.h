// The score table in a game played: read at start-up, asked at each game over whether the game
// enters it, and given the game with the player's name once the dialog's answer is recorded; the
// entry is then written by the run's recorder after the lines so far, naming the run's file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ScoreTable.h"
#include "app/Statistics.h"
#include "view/ScoresPicture.h"

namespace kerovan::replay {
class Recording;
}

namespace kerovan::app {

class RunRecorder;

class ScoreKeeper {
 public:
  using Report = std::function<void(const std::string& message)>;

  // Reads the table of `file`; `report` receives its messages (on the recorder's thread too). A
  // file that is not there to be read or made (the data folder a file, say) keeps no table.
  ScoreKeeper(ScoreFile file, Report report);

  // The games of the run go to `recording`, written by `recorder`; both outlive the keeper's use.
  void Record(const replay::Recording& recording, RunRecorder& recorder);

  // The run's games go to the daily table of `day` ("YYYY-MM-DD").
  void PlayDaily(const std::string& day);

  // The run files the table's games are in.
  std::set<std::string> RunsInTables() const { return app::RunsInTables(entries_); }
  // Whether a game of `score` enters the table (a game without points never does).
  bool Enters(int32_t score) const;
  // The name of the newest game in the table, or the user's name from the system.
  std::string LastName() const;
  // The game just over adds `game` to the statistics' file, after the run's lines so far.
  void Count(const Statistics& game);
  // The game just answered enters the table under `name`.
  void Enter(int32_t score, const std::string& name);

  // The table as shown over the stage, the game just entered marked.
  std::string Title() const;
  std::vector<view::ScoreRow> Rows() const;
  // The games of Rows(), in their order, each naming its run's file (this run's once its file
  // holds the game; until then none).
  std::vector<ScoreEntry> ShownEntries() const;
  // The statistics of all games played, in a line (as the file holds them now).
  std::string Footer() const;

 private:
  ScoreFile file_;
  bool usable_;  // a table that cannot be read asks for no names
  Report report_;
  std::vector<ScoreEntry> entries_;
  std::optional<ScoreEntry> fresh_;
  std::string table_{BestTable};
  std::string day_;
  const replay::Recording* recording_ = nullptr;
  RunRecorder* recorder_ = nullptr;
  // This run's file name, from the recorder's thread once it has written a game of the table.
  struct RunName {
    std::mutex lock;
    std::string name;
  };
  std::shared_ptr<RunName> runName_ = std::make_shared<RunName>();
};

}  // namespace kerovan::app
