// The statistics: what a game's inputs count (shots, matches by shape, columns, frames, only while
// the game runs), the figures added, their file as anyone could leave it, and two programs adding
// to it at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/Statistics.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

using testing::TempFolder;
using testing::WriteText;

GameState Playing() {
  GameState s;
  s.Playing = 1;
  s.LiveColumns = PlayColumns;
  s.MatchShape = NoShape;
  return s;
}

// A game's states as the gate hands them over: the title, the deal, two shots (the second one
// matching a row of three and clearing a column, then a tee), and frames after the game over.
TEST(GameTally, CountsWhatHappensWhileTheGameRuns) {
  GameTally tally;
  GameState title;  // LiveColumns 0, Playing 0: neither a column cleared nor a frame of play
  tally.FrameTaken(title);
  GameState s = Playing();
  tally.InputTaken(s);  // the deal
  for (int i = 0; i < 3; ++i) tally.FrameTaken(s);
  s.ShotFlying = 1;
  tally.InputTaken(s);  // fired
  tally.FrameTaken(s);  // still flying: the same shot
  s.ShotFlying = 0;
  tally.FrameTaken(s);
  s.ShotFlying = 1;  // the countdown fires
  tally.InputTaken(s);
  s.ShotFlying = 0;
  s.MatchFound = 1;
  s.MatchShape = ShapeRow3;
  tally.FrameTaken(s);
  tally.FrameTaken(s);  // the same match still pending
  s.MatchFound = 0;
  s.LiveColumns = PlayColumns - 1;
  tally.FrameTaken(s);
  s.MatchFound = 1;
  s.MatchShape = ShapeTee;
  tally.FrameTaken(s);
  s.GameIsOver = 1;
  s.Score = 700;
  s.MatchFound = 0;
  s.ShotFlying = 1;  // after the game over nothing counts
  tally.FrameTaken(s);
  s.LiveColumns = 0;
  tally.FrameTaken(s);

  Statistics expected;
  expected.games = 1;
  expected.frames = 9;
  expected.shots = 2;
  expected.matches[1] = 1;  // row of three
  expected.matches[0] = 1;  // tee
  expected.columns = 1;
  expected.best = 700;
  expected.scoreSum = 700;
  EXPECT_EQ(tally.TakeGame(s), expected);

  // The next game starts afresh; its deal brings every column back, which is no column cleared.
  GameState again = Playing();
  tally.InputTaken(again);
  Statistics next;
  next.games = 1;
  EXPECT_EQ(tally.TakeGame(again), next);
}

TEST(Statistics, AddsUpAndKeepsTheBest) {
  Statistics a, b;
  a.games = 2, a.frames = 640, a.shots = 9, a.matches[6] = 2, a.columns = 1, a.best = 900;
  a.scoreSum = 1200;
  b.games = 1, b.frames = 64, b.shots = 1, b.matches[6] = 1, b.best = 300, b.scoreSum = 300;
  a.Add(b);
  EXPECT_EQ(a.games, 3);
  EXPECT_EQ(a.frames, 704);
  EXPECT_EQ(a.shots, 10);
  EXPECT_EQ(a.matches[6], 3);
  EXPECT_EQ(a.columns, 1);
  EXPECT_EQ(a.best, 900);
  EXPECT_EQ(a.scoreSum, 1500);
  EXPECT_NE(StatisticsReport(a).find("average score: 500\n"), std::string::npos);
  EXPECT_NE(StatisticsReport(a).find("time played: 11 s\n"), std::string::npos);
  EXPECT_NE(StatisticsReport(a).find("matches, column of two: 3\n"), std::string::npos);
  EXPECT_EQ(ParseStatistics(FormatStatistics(a)).statistics, a);
}

TEST(StatisticsFile, ReadsWhatItCanAndSaysOnceWhatItSkipped) {
  struct Case {
    const char* what;
    std::string text;
    int64_t games;
    const char* message;  // a part of it; none: no message
  };
  const Case cases[] = {
      {"good", "games 3\nbest 700\n", 3, nullptr},
      {"junk", "games 3\nx\nbest -1\nshots 1.5\ngames 12x\n", 3, ":2: 4 lines are not"},
      {"too big", "games 9007199254740993\n", 0, ":1: 1 line is not"},
      {"binary", std::string("\0\xff\n", 3), 0, ":1: 1 line is not"},
      {"windows line ends", "games 3\r\nbest 700\r\n", 3, nullptr},
      {"longer than the bound", "games 3\n" + std::string(MaxStatisticsBytes, '#'), 3,
       "longer than"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const StatisticsFile file(folder.Path().string());
    WriteText(file.Path(), c.text);
    std::string message;
    EXPECT_EQ(file.Read(message).games, c.games) << c.what;
    if (c.message == nullptr) {
      EXPECT_EQ(message, "") << c.what;
    } else {
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find(file.Path()), std::string::npos) << c.what << ": " << message;
    }
  }
  TempFolder folder;
  const StatisticsFile pipe(folder.Path().string());
  mkfifo(pipe.Path().c_str(), 0600);
  std::string message;
  EXPECT_EQ(pipe.Read(message).games, 0);
  EXPECT_NE(message.find(pipe.Path()), std::string::npos) << message;
}

TEST(StatisticsFile, TwoProgramsAddingAtOnceLoseNoGame) {
  TempFolder folder;
  const StatisticsFile file(folder.File("data"));
  Statistics game;
  game.games = 1;
  game.shots = 3;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  for (int i = 0; i < 10; ++i) file.Add(game);
  if (child == 0) _exit(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::string message;
  const Statistics all = file.Read(message);
  EXPECT_EQ(all.games, 20);
  EXPECT_EQ(all.shots, 60);
  EXPECT_EQ(message, "");
}

}  // namespace
}  // namespace kerovan::app
