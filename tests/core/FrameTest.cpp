// The frame tick: the start-up, the title frame, the order of a playing frame, the overflow test
// and the game-over sequence with each answer of the dialog.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFixture.h"

namespace kerovan::testing {
namespace {

class FrameTest : public CoreTest {};

std::vector<std::string> Without(std::vector<std::string> calls, std::string_view prefix) {
  std::erase_if(calls, [prefix](const std::string& c) { return c.starts_with(prefix); });
  return calls;
}

TEST_F(FrameTest, StartUpReadsOpensClearsThenPlaysTheTitleMusic) {
  shell_.storedHighScore = 4500;
  game_.CreateMainWindow();
  EXPECT_EQ(Without(shell_.calls, "timers"),
            (std::vector<std::string>{"read", "open", "fill black", "play TitleMusic"}));
  EXPECT_EQ(s_.HighScore, 4500);
  EXPECT_EQ(s_.BestScore, 0);
  EXPECT_EQ(s_.Playing, 0);
  EXPECT_EQ(s_.IdleCount, 12);
  EXPECT_EQ(s_.Countdown, 10);
  EXPECT_EQ(s_.IdleRunning, 1);
  EXPECT_EQ(s_.CountdownRunning, 0);
  EXPECT_EQ(s_.Timer1Enabled, 1);
  EXPECT_EQ(s_.Timer2Enabled, 1);
  EXPECT_EQ(s_.Closed, 0);
}

TEST_F(FrameTest, TitleFrameDrawsTheTitleAndHoldsTheGameMusic) {
  game_.CreateMainWindow();
  const GameState before = s_;
  Forget();
  Frames(2);
  EXPECT_EQ(shell_.calls,
            (std::vector<std::string>{"fill blue", "stop GameMusic", "rewind GameMusic", "title",
                                      "fill blue", "stop GameMusic", "rewind GameMusic", "title"}));
  EXPECT_TRUE(s_ == before);
}

// The first frame of a game loads the deck's first panel into the cannon and draws in order.
TEST_F(FrameTest, FirstPlayingFrame) {
  StartGame();
  Frames(1);
  EXPECT_EQ(shell_.calls, QuietFrame);
  ASSERT_EQ(shell_.shots.size(), 1u);
  EXPECT_EQ(shell_.shots[0].kind, s_.Deck[0]);
  EXPECT_EQ(shell_.shots[0].x, 426);
  EXPECT_EQ(shell_.shots[0].y, 649);
  EXPECT_EQ(s_.GameIsOver, 0);
}

// The still frame's panels drawn again in the frame's order, the shot, then the board over it;
// nothing else is drawn and nothing moves, also with a shot in flight. The title has no panels.
TEST_F(FrameTest, DrawStillDrawsTheShotThenTheBoardAndMovesNothing) {
  StartGame();
  ShotInFlight(4, 400, 'c');
  Frames(1);
  const GameState before = s_;
  Forget();
  game_.DrawStill();
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"draw shot", "draw board"}));
  EXPECT_TRUE(s_ == before) << "drawing changed the game";

  RecordingShell titleShell;
  Game title(titleShell, titleShell);
  title.CreateMainWindow();
  titleShell.calls.clear();
  title.DrawStill();
  EXPECT_TRUE(titleShell.calls.empty()) << "panels drawn over the title";
}

// ---- Row 7 ---------------------------------------------------------------------------------

struct RowSevenCase {
  const char* name;
  std::vector<std::string_view> board;
  bool shotOverColumn0;            // a shot of kind 'x' lands in column 0 in the first frame
  std::vector<int32_t> overAfter;  // GameIsOver after each frame
  std::vector<std::string_view> boardAfter;
};

class RowSevenTest : public CoreTest, public ::testing::WithParamInterface<RowSevenCase> {};

// A panel in row 7 ends the game at the first quiet moment: in the frame itself when the board
// shows no match, once a match has been removed otherwise, and in the next frame when a landing
// lifts it there (the landing comes after the frame's test). A landing into a full column pushes
// row 7's panel out, and the rows above the playfield are never touched.
TEST_P(RowSevenTest, EndsTheGameAtTheFirstQuietFrame) {
  const RowSevenCase& c = GetParam();
  StartGame();
  SetBoard(s_, c.board);
  if (c.shotOverColumn0) ShotInFlight(0, 504, 'x');
  const GameState before = s_;
  for (size_t frame = 0; frame < c.overAfter.size(); ++frame) {
    Frames(1);
    EXPECT_EQ(s_.GameIsOver, c.overAfter[frame]) << "frame " << frame + 1;
    // The frame that ends the game runs to its end like any other; the game over comes after.
    EXPECT_EQ(Without(Without(shell_.Take(), "play "), "pause "), QuietFrame)
        << "frame " << frame + 1;
  }
  EXPECT_EQ(BoardLines(s_), Board(c.boardAfter));
  for (int32_t row = PlayRows; row < BoardRows; ++row) {
    for (int32_t col = 0; col < BoardColumns; ++col) {
      ASSERT_EQ(s_.Cells[row][col], before.Cells[row][col]) << "row " << row << ", column " << col;
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Boards, RowSevenTest,
    ::testing::Values(
        RowSevenCase{"PanelInRow7",
                     {"A", "B", "C", "D", "E", "F", "G", "H"}, false, {1},
                     {"A", "B", "C", "D", "E", "F", "G", "H"}},
        RowSevenCase{"BurstTileInRow7",
                     {"#", "B", "C", "D", "E", "F", "G", "H"}, false, {1},
                     {"#", "B", "C", "D", "E", "F", "G", "H"}},
        RowSevenCase{"PanelInRow7OfTheLeftColumn",
                     {"A............", "B............", "C............", "D............",
                      "E............", "F............", "G............", "H............"}, false, {1},
                     {"A............", "B............", "C............", "D............",
                      "E............", "F............", "G............", "H............"}},
        RowSevenCase{"RowsUpTo6",
                     {"B", "C", "D", "E", "F", "G", "H"}, false, {0},
                     {"B", "C", "D", "E", "F", "G", "H"}},
        // Found and marked, held and removed (column 0 empties and leaves): then judged.
        RowSevenCase{"OverflowWaitsForTheMatch",
                     {"A.", "B.", "C.", "D.", "E.", "F.", "Ga", "Ha"}, false, {0, 0, 1},
                     {"A", "B", "C", "D", "E", "F", "G", "H"}},
        RowSevenCase{"MatchThatClearsRowSevenSavesTheGame",
                     {"a", "a", "a", "B", "C", "D", "E", "F"}, false, {0, 0, 0},
                     {"B", "C", "D", "E", "F"}},
        RowSevenCase{"LandingIntoRowSevenEndsTheGameInTheNextFrame",
                     {"B", "C", "D", "E", "F", "G", "H"}, true, {0, 1},
                     {"B", "C", "D", "E", "F", "G", "H", "x"}},
        RowSevenCase{"LandingIntoAFullColumnPushesRowSevenOut",
                     {"A", "B", "C", "D", "E", "F", "G", "H"}, true, {1},
                     {"B", "C", "D", "E", "F", "G", "H", "x"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Game over -----------------------------------------------------------------------------

struct SaveCase {
  int32_t score, highScore, saved;
};

TEST_F(FrameTest, SaveWritesTheBetterOfScoreAndHighScore) {
  const std::vector<SaveCase> cases = {
      {500, 300, 500}, {300, 300, 300}, {100, 300, 300}, {0, -5, 0}, {0, 0, 0}};
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.score) + " against " + std::to_string(c.highScore));
    Forget();
    s_.Score = c.score;
    s_.HighScore = c.highScore;
    GameSteps::SaveHighScore(game_);
    EXPECT_EQ(shell_.calls, (std::vector<std::string>{"save " + std::to_string(c.saved)}));
    EXPECT_EQ(s_.BestScore, c.saved);
    EXPECT_EQ(s_.HighScore, c.highScore);
  }
}

struct AnswerCase {
  const char* name;
  DialogAnswer answer;
};

class EndedGame : public CoreTest {
 protected:
  // A game that has just ended, with 500 points against a high score of 300; the dialog will
  // give `answer`.
  void EndGame(DialogAnswer answer) {
    StartGame({"EBA....."});
    Frames(1);
    s_.Score = 500;
    s_.HighScore = 300;
    s_.GameIsOver = 1;
    shell_.answers = {answer};
    Forget();
  }
};

class GameOverTest : public EndedGame, public ::testing::WithParamInterface<AnswerCase> {
 protected:
  void EndGame() { EndedGame::EndGame(GetParam().answer); }
};

// Any answer but "again" closes the window, then one more full frame of the finished game runs.
TEST_P(GameOverTest, OtherAnswersCloseAfterOneMoreFrame) {
  EndGame();
  const GameState atEnd = s_;
  Frames(1);
  EXPECT_EQ(shell_.calls,
            (std::vector<std::string>{"pause 800", "play FailureCue", "save 500", "timers 0 0",
                                      "dialog", "close", "fill black", "draw cannon", "draw shot",
                                      "hud", "draw board"}));
  EXPECT_EQ(s_.Closed, 1);
  EXPECT_EQ(s_.Timer1Enabled, 0);
  EXPECT_EQ(s_.Timer2Enabled, 0);
  EXPECT_EQ(s_.Playing, 1);
  EXPECT_EQ(s_.Score, 500);
  EXPECT_EQ(s_.BestScore, 500);
  EXPECT_TRUE(s_.Deck == atEnd.Deck);
  EXPECT_EQ(shell_.storedHighScore, 500);
}

// The last frame after the dialog is a whole one: a flashing match is held and removed.
TEST_P(GameOverTest, LastFrameRemovesAFlashingMatch) {
  EndGame();
  SetBoard(s_, {
                   "aa",
                   "CB",
               });
  s_.GameIsOver = 0;
  Frames(1);
  ASSERT_EQ(s_.FlashPending, 1);
  s_.GameIsOver = 1;
  Forget();
  Frames(1);
  EXPECT_EQ(Without(shell_.calls, "draw"),
            (std::vector<std::string>{"pause 800", "play FailureCue", "save 500", "timers 0 0",
                                      "dialog", "close", "fill black", "hud", "pause 800"}));
  EXPECT_EQ(s_.Score, 700);
  EXPECT_EQ(BoardLines(s_), Board({"CB"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, GameOverTest,
                         ::testing::Values(AnswerCase{"End", DialogAnswer::End},
                                           AnswerCase{"Close", DialogAnswer::Closed}),
                         [](const auto& info) { return std::string(info.param.name); });

using AgainTest = EndedGame;

// "Again" starts a new game and draws its first frame in the same tick, timers on again.
TEST_F(AgainTest, AgainStartsANewGameAndItsFirstFrame) {
  EndGame(DialogAnswer::Again);
  shell_.clock = StartClock + 60;
  Frames(1);
  EXPECT_EQ(shell_.calls,
            (std::vector<std::string>{"pause 800", "play FailureCue", "save 500", "timers 0 0",
                                      "dialog", "read", "timers 1 1", "fill black", "draw cannon",
                                      "draw shot", "hud", "draw board"}));
  EXPECT_EQ(s_.Closed, 0);
  EXPECT_EQ(s_.GameIsOver, 0);
  EXPECT_EQ(s_.Score, 0);
  EXPECT_EQ(s_.HighScore, 500);
  EXPECT_EQ(s_.BestScore, 500);
  EXPECT_EQ(s_.Timer1Enabled, 1);
  EXPECT_EQ(s_.Timer2Enabled, 1);
  EXPECT_EQ(s_.LiveColumns, 13);
  ASSERT_EQ(shell_.shots.size(), 1u);
  ASSERT_EQ(shell_.huds.size(), 1u);
  EXPECT_EQ(shell_.shots[0].kind, s_.Deck[0]);
  EXPECT_EQ(shell_.huds[0].highScore, 500);
  EXPECT_EQ(shell_.huds[0].score, 0);
}

}  // namespace
}  // namespace kerovan::testing
