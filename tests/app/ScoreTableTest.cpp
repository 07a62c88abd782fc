// The score table: which lines are games, the ranking and the merge of two copies' tables, the
// file as anyone could leave it, and two programs adding to it at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "app/ScoreTable.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

constexpr const char* RunName = "2026-12-17_20-30-00.replay";

// Games made here share their run, time and name, so within one table the game number is what
// tells them apart.
ScoreEntry Game(int32_t score, int32_t game = 1, std::string table = std::string(BestTable)) {
  return {std::move(table), score, "2026-12-17 20:31:05", RunName, game, "Anna"};
}

std::vector<int32_t> Scores(const std::vector<ScoreEntry>& entries) {
  std::vector<int32_t> scores;
  for (const ScoreEntry& e : entries) scores.push_back(e.score);
  return scores;
}

// A line is taken whole or not at all. A name has 1 to 16 printable ASCII characters, spaces
// included: the third line's name is exactly 16 long, the fourth's 17. The run must be a run
// file's name, so neither a path out of the folder nor best.replay gets in. Games count from 1,
// scores from 0, and 99999999999 does not fit 32 bits.
TEST(ScoreTable, TakesOnlyWholeGamesOfATable) {
  const std::pair<const char*, bool> lines[] = {
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 2 Anna", true},
      {"daily-2026-12-17 0 2026-12-17 20:31:05 2026-12-17_20-30-00_3.replay 1 Bo Li  ", true},
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 2 ~!\"#$%&'()*+,-./", true},
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 2 ABCDEFGHIJKLMNOPQ", false},
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 2 ", false},
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 2", false},
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 2 A\tB", false},
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 2 \xc3\xa9", false},
      {"best 1200 2026-12-17 20:31:05 ../../.bashrc 2 Anna", false},
      {"best 1200 2026-12-17 20:31:05 best.replay 2 Anna", false},
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 0 Anna", false},
      {"best 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay -1 Anna", false},
      {"best -5 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 1 Anna", false},
      {"best 99999999999 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 1 Anna", false},
      {"best 12x 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 1 Anna", false},
      {"best 1200 2026-12-17 20:31 2026-12-17_20-30-00.replay 1 Anna", false},
      {"best 1200 2026/12/17 20:31:05 2026-12-17_20-30-00.replay 1 Anna", false},
      {"daily 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 1 Anna", false},
      {"daily-2026-1-17 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 1 Anna", false},
      {"worst 1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 1 Anna", false},
      {"best  1200 2026-12-17 20:31:05 2026-12-17_20-30-00.replay 1 Anna", false},
  };
  for (const auto& [line, game] : lines) {
    // Each line must end up on exactly one side, as a game or as junk; none may vanish uncounted.
    const ScoreFileText parsed = ParseScores(std::string(line) + "\n");
    EXPECT_EQ(parsed.entries.size(), game ? 1U : 0U) << line;
    EXPECT_EQ(parsed.junk.count, game ? 0U : 1U) << line;
  }
}

TEST(ScoreTable, ItsTextReadsBackAsTheSameGames) {
  std::vector<ScoreEntry> entries = {Game(1200, 2), Game(900, 1, DailyTable("2026-12-17"))};
  // The name is the last field of the line, so its inner and trailing spaces must survive the
  // trip.
  entries[1].name = "Bo Li ";
  const ScoreFileText parsed = ParseScores(FormatScores(entries));
  ASSERT_EQ(parsed.entries.size(), 2U);
  EXPECT_EQ(parsed.junk.count, 0U);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(parsed.entries[i].table, entries[i].table);
    EXPECT_EQ(parsed.entries[i].score, entries[i].score);
    EXPECT_EQ(parsed.entries[i].when, entries[i].when);
    EXPECT_EQ(parsed.entries[i].run, entries[i].run);
    EXPECT_EQ(parsed.entries[i].game, entries[i].game);
    EXPECT_EQ(parsed.entries[i].name, entries[i].name);
  }
}

TEST(ScoreTable, KeepsTheTenBestOfEachTableAndEachGameOnce) {
  std::vector<ScoreEntry> ten;
  for (int32_t i = 1; i <= 10; ++i) ten.push_back(Game(i * 100, i));
  std::vector<ScoreEntry> table = MergeScores(ten, {});
  // The table is full with 100 as its lowest score: an equal score does not enter, one point more
  // does. A table with no games yet takes even a 0.
  EXPECT_FALSE(EntersTable(table, BestTable, 100));
  EXPECT_TRUE(EntersTable(table, BestTable, 101));
  EXPECT_TRUE(EntersTable(table, DailyTable("2026-12-17"), 0));

  // The 150 ranks last and pushes out the 100, as the table stays at ten.
  table = MergeScores(table, {Game(150, 11)});
  EXPECT_EQ(Scores(table),
            (std::vector<int32_t>{1000, 900, 800, 700, 600, 500, 400, 300, 200, 150}));
  // The same game from another copy's table is not a second game.
  EXPECT_EQ(Scores(MergeScores(table, table)), Scores(table));
  // At the same score the earlier game ranks first.
  ScoreEntry later = Game(1000, 12);
  later.when = "2026-12-18 00:00:00";
  ScoreEntry earlier = Game(1000, 13);
  earlier.when = "2026-12-16 23:59:59";
  table = MergeScores(table, {later, earlier});
  EXPECT_EQ(table[0].game, 13);
  EXPECT_EQ(table[1].game, 10);
  EXPECT_EQ(table[2].game, 12);
}

TEST(ScoreTable, KeepsTheDailyTablesOfTheNewestThirtyDays) {
  std::vector<ScoreEntry> days;
  // Every day's game has the same run and number, yet all are separate games, because the table is
  // part of what makes a game the same.
  for (int day = 1; day <= 31; ++day) {
    char name[16];
    // The zero-padded day keeps the names in date order when compared as text.
    std::snprintf(name, sizeof name, "2026-12-%02d", day);
    days.push_back(Game(day, 1, DailyTable(name)));
  }
  days.push_back(Game(5));
  const std::vector<ScoreEntry> merged = MergeScores(days, {});
  // Of the 31 daily tables the oldest, 2026-12-01, is dropped; the other 30 and the one best game
  // make 31. The best table comes first, then the days from the newest back.
  ASSERT_EQ(merged.size(), 31U);
  EXPECT_EQ(merged.front().table, BestTable);
  EXPECT_EQ(merged[1].table, DailyTable("2026-12-31"));
  EXPECT_EQ(merged.back().table, DailyTable("2026-12-02"));
  EXPECT_EQ(RunsInTables(merged), std::set<std::string>{RunName});
}

TEST(ScoreTable, PrintsOneGameALineWithControlsEscaped) {
  std::vector<ScoreEntry> entries = {Game(1200, 2), Game(900, 1, DailyTable("2026-12-17"))};
  // Printed raw, this sequence would clear a terminal's screen. The backslash is escaped too, so
  // that a name holding the text \x1b cannot be mistaken for an escaped control.
  entries[0].name = "A\x1b[2J\\";
  // Tabs separate the fields and a newline ends each game, so a newline in the folder's path must
  // be escaped as well. The rank starts at 1 again in each table.
  EXPECT_EQ(ScoresText(entries, "/data/re\nplays"),
            "best games:\n"
            "1\t1200\tA\\x1b[2J\\x5c\t2026-12-17 20:31:05\t/data/re\\x0aplays/" +
                std::string(RunName) +
                "\t2\n"
                "daily deal 2026-12-17:\n"
                "1\t900\tAnna\t2026-12-17 20:31:05\t/data/re\\x0aplays/" +
                RunName + "\t1\n");
}

TEST(ScoreTable, CleansANameToWhatTheStageShows) {
  // Each accented letter is two bytes in UTF-8, and both are dropped. The cut to 16 characters
  // comes after that, so the dropped bytes take no room.
  EXPECT_EQ(CleanName("J\xc3\xb6rg M\xc3\xbcller-Lüdenscheidt"), "Jrg Mller-Ldensc");
  // Controls are removed, not replaced by spaces.
  EXPECT_EQ(CleanName("a\tb\nc"), "abc");
}

// What the file holds, as anyone could have left it: the games read, one message for the rest.
TEST(ScoreFile, ReadsWhatItCanAndSaysOnceWhatItSkipped) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    size_t games;
    const char* message;  // a part of it; none: no message
    bool usable = true;
  };
  const std::string good = FormatScores({Game(700, 1), Game(500, 2)});
  // The explicit length 3 keeps the zero byte in the junk text. The binary file has no newline, so
  // its 300 bytes count as one line. Nobody writes to the pipe, so a read that waited for a writer
  // would hang the test. In the last case the games stand before the filler that passes the bound,
  // so both are still read.
  const Case cases[] = {
      {"missing", [](const std::string&) {}, 0, nullptr},
      {"good", [&](const std::string& p) { WriteText(p, good); }, 2, nullptr},
      {"junk lines",
       [&](const std::string& p) { WriteText(p, "x\n" + good + std::string("\0\xff\n", 3)); }, 2,
       ":1: 2 lines are not a game"},
      {"binary", [](const std::string& p) { WriteText(p, std::string(300, '\0')); }, 0,
       ":1: 1 line is not"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, 0,
       "scores.txt", false},
      {"a pipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, 0, "scores.txt", false},
      {"longer than the bound",
       [&](const std::string& p) { WriteText(p, good + std::string(MaxScoreFileBytes, '#')); }, 2,
       "longer than"},
  };
  for (const Case& c : cases) {
    // A new folder for each case, as every case puts something different at the same path.
    TempFolder folder;
    const ScoreFile file(folder.Path().string());
    c.make(file.Path());
    std::string message;
    EXPECT_EQ(file.Read(message).size(), c.games) << c.what;
    // Junk or a missing file leaves the table usable, since Add can write it anew; a folder or a
    // pipe in its place does not.
    EXPECT_EQ(file.Usable(), c.usable) << c.what;
    if (c.message == nullptr) {
      EXPECT_EQ(message, "") << c.what;
    } else {
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(file.Path()), std::string::npos) << c.what << ": " << message;
    }
  }
}

TEST(ScoreFile, AddsToWhatTheFileHoldsNowAndReplacesJunk) {
  TempFolder folder;
  // Neither of the two folders exists yet; the first Add has to make both.
  const ScoreFile file(folder.File("new/folder"));
  file.Add(Game(300, 1));
  WriteText(file.Path(), ReadText(file.Path()) + "junk\n");
  // Another copy's game, written while this one ran.
  WriteText(file.Path(), ReadText(file.Path()) + FormatScores({Game(400, 2)}));
  // Add must read the file again at this moment: the 400 was never passed to this object and is
  // found only on the disk.
  const std::vector<ScoreEntry> merged = file.Add(Game(200, 3));
  EXPECT_EQ(Scores(merged), (std::vector<int32_t>{400, 300, 200}));
  std::string message;
  EXPECT_EQ(Scores(file.Read(message)), Scores(merged));
  // No message means the junk line is gone, as Add wrote back only the games.
  EXPECT_EQ(message, "");
}

TEST(ScoreFile, AFolderThatCannotBeMadeIsNamed) {
  TempFolder folder;
  // A plain file stands where a parent folder is needed, so nothing can be created below it.
  // Usable tells this beforehand, while Add throws with the path in its message.
  WriteText(folder.File("file"), "");
  const ScoreFile file(folder.File("file/data"));
  EXPECT_FALSE(file.Usable());
  try {
    file.Add(Game(1));
    ADD_FAILURE() << "written";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(file.Path()), std::string::npos) << error.what();
  }
}

// Two programs add games at the same time, each into a daily table of its own; neither loses a
// game to the other's write.
TEST(ScoreFile, TwoProgramsAddingAtOnceLoseNoGame) {
  TempFolder folder;
  const ScoreFile file(folder.Path().string());
  // Ten games just fill one table. In a shared table the ranking itself would drop half of the
  // twenty, which would look like lost writes.
  constexpr int32_t Games = 10;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  const std::string table = DailyTable(child == 0 ? "2026-12-01" : "2026-12-02");
  for (int32_t game = 1; game <= Games; ++game) file.Add(Game(game, game, table));
  // The child leaves without running destructors or the rest of the tests, which belong to the
  // parent.
  if (child == 0) _exit(0);
  int status = 0;
  // The parent reads the file only after the child has ended, so that all of its games have been
  // written.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::string message;
  const std::vector<ScoreEntry> entries = file.Read(message);
  EXPECT_EQ(TableOf(entries, DailyTable("2026-12-01")).size(), static_cast<size_t>(Games));
  EXPECT_EQ(TableOf(entries, DailyTable("2026-12-02")).size(), static_cast<size_t>(Games));
}

}  // namespace
}  // namespace kerovan::app
