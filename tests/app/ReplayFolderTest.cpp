// The replays folder's names: a run's file by the date and time of its start, what counts as one
// (and may be removed), best.replay's score line, and the run of a game pushed out of the score
// table going with the folder's rule again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/ReplayFolder.h"
#include "app/ScoreTable.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

using testing::TempFolder;
using testing::WriteText;

std::tm StartTime() {
  std::tm start{};
  start.tm_year = 2026 - 1900;
  start.tm_mon = 11;
  start.tm_mday = 7;
  start.tm_hour = 6;
  start.tm_min = 3;
  start.tm_sec = 9;
  return start;
}

TEST(ReplayFolder, NamesARunByItsStartAndTellsRunsFromOtherFiles) {
  EXPECT_EQ(RunFileName(StartTime(), 1), "2026-12-07_06-03-09.replay");
  EXPECT_EQ(RunFileName(StartTime(), 2), "2026-12-07_06-03-09_2.replay");
  const std::pair<const char*, bool> names[] = {
      {"2026-12-07_06-03-09.replay", true},    {"2026-12-07_06-03-09_2.replay", true},
      {"2026-12-07_06-03-09_17.replay", true}, {"best.replay", false},
      {"2026-12-07_06-03-09.replay~", false},  {"2026-12-07_06-03-09_.replay", false},
      {"2026-12-07_06-03-09_x.replay", false}, {"2026-12-07 06-03-09.replay", false},
      {"2026-12-07_06-03-9.replay", false},    {"mine-2026-12-07_06-03-09.replay", false},
      {"2026-12-07_06-03-09.txt", false},      {".replay", false},
  };
  for (const auto& [name, isRun] : names) EXPECT_EQ(IsRunFileName(name), isRun) << name;
}

TEST(ReplayFolder, ASecondRunInTheSameSecondGetsAFileOfItsOwn) {
  TempFolder folder;
  RunFile first = CreateRunFile(folder.Path().string(), StartTime());
  RunFile second = CreateRunFile(folder.Path().string(), StartTime());
  EXPECT_EQ(first.path, folder.File("2026-12-07_06-03-09.replay"));
  EXPECT_EQ(second.path, folder.File("2026-12-07_06-03-09_2.replay"));
  close(first.fd);
  close(second.fd);
  try {
    CreateRunFile(folder.File("missing"), StartTime());
    ADD_FAILURE() << "created";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(folder.File("missing/2026-12-07_06-03-09.replay")),
              std::string::npos)
        << error.what();
  }
}

TEST(ReplayFolder, KeepsTheNewestRunsAndEveryOtherFile) {
  TempFolder folder;
  for (int day = 1; day <= 9; ++day) {
    WriteText(folder.File("2026-12-0" + std::to_string(day) + "_10-00-00.replay"), "x");
  }
  for (const char* other : {"best.replay", "notes.txt", "2026-12-01_10-00-00.replay.bak"}) {
    WriteText(folder.File(other), "x");
  }
  // The current run is never removed, even when its name is older than the others.
  RemoveOldRuns(folder.Path().string(), folder.File("2026-12-02_10-00-00.replay"), 3);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  const std::vector<std::string> expected = {"2026-12-01_10-00-00.replay.bak",
                                             "2026-12-02_10-00-00.replay",
                                             "2026-12-07_10-00-00.replay",
                                             "2026-12-08_10-00-00.replay",
                                             "2026-12-09_10-00-00.replay",
                                             "best.replay",
                                             "notes.txt"};
  EXPECT_EQ(left, expected);
}

// A run whose game is in the score table stays while it is there, and the newest runs besides it
// are kept as before.
TEST(ReplayFolder, KeepsTheRunsOfTheScoreTablesGames) {
  TempFolder folder;
  for (int day = 1; day <= 6; ++day) {
    WriteText(folder.File("2026-12-0" + std::to_string(day) + "_10-00-00.replay"), "x");
  }
  RemoveOldRuns(folder.Path().string(), folder.File("2026-12-06_10-00-00.replay"), 2,
                {"2026-12-01_10-00-00.replay", "2026-12-05_10-00-00.replay"});
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  const std::vector<std::string> expected = {
      "2026-12-01_10-00-00.replay", "2026-12-04_10-00-00.replay", "2026-12-05_10-00-00.replay",
      "2026-12-06_10-00-00.replay"};
  EXPECT_EQ(left, expected);
}

// Ten games of ten runs fill the table; an eleventh better game pushes the last out, whose run is
// then one the folder may remove, while the runs of the ten in the table stay.
TEST(ReplayFolder, TheRunOfAGamePushedOutOfTheTableMayGo) {
  TempFolder data;
  TempFolder replays;
  const ScoreFile table(data.Path().string());
  const auto run = [](int day) {
    return "2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "_10-00-00.replay";
  };
  std::vector<ScoreEntry> entries;
  for (int day = 1; day <= 11; ++day) {
    WriteText(replays.File(run(day)), "x");
    const int32_t score = day == 11 ? 150 : day * 100;  // the first day's 100 is the last
    entries = table.Add({std::string(BestTable), score, "2026-12-17 20:31:05", run(day), 1, "Ann"});
  }
  const std::set<std::string> kept = RunsInTables(entries);
  EXPECT_EQ(kept.size(), GamesPerTable);
  EXPECT_EQ(kept.count(run(1)), 0U) << "the game pushed out still keeps its run";
  EXPECT_EQ(kept.count(run(11)), 1U);
  WriteText(replays.File(run(12)), "x");
  RemoveOldRuns(replays.Path().string(), replays.File(run(12)), 1, kept);
  EXPECT_FALSE(std::filesystem::exists(replays.File(run(1))));
  for (int day = 2; day <= 12; ++day) {
    EXPECT_TRUE(std::filesystem::exists(replays.File(run(day)))) << run(day);
  }
}

TEST(ReplayFolder, ReadsTheBestScoreFromTheFirstLine) {
  TempFolder folder;
  const std::string path = folder.File("best.replay");
  EXPECT_FALSE(ReadBestScore(path)) << "no file";
  const std::pair<std::string, std::optional<int32_t>> cases[] = {
      {BestReplayText(1200, "version 1\n"), 1200},
      {BestReplayText(-5, ""), -5},
      {"# best 0\n", 0},
      {"# best 12x\nversion 1\n", std::nullopt},
      {"# best 300", std::nullopt},
      {"version 1\n# best 300\n", std::nullopt},
      {"# best 99999999999\n", std::nullopt},
  };
  for (const auto& [text, score] : cases) {
    WriteText(path, text);
    EXPECT_EQ(ReadBestScore(path), score) << text;
  }
  EXPECT_EQ(BestReplayText(1200, "version 1\nstore 0\n"), "# best 1200\nversion 1\nstore 0\n");
}

}  // namespace
}  // namespace kerovan::app
