// Marking, removal and scoring: the drops and points of every shape, the column pass that takes
// emptied columns out of play, and a shot that lands in a matched column before the removal.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "CoreFixture.h"

namespace kerovan::testing {
namespace {

struct RemovalCase {
  const char* name;
  std::vector<std::string_view> before;
  std::vector<std::string_view> after;
  int32_t points;
  int32_t liveColumnsAfter;
  int shiftCues;
};

class RemovalTest : public CoreTest, public ::testing::WithParamInterface<RemovalCase> {};

// The match is found and marked in one frame and removed, after the hold, in the next.
TEST_P(RemovalTest, TwoFramesRemoveTheMatch) {
  const RemovalCase& c = GetParam();
  StartGame();
  SetBoard(s_, c.before);
  s_.Score = 1000;
  Frames(2);
  EXPECT_EQ(BoardLines(s_), Board(c.after));
  EXPECT_EQ(s_.Score, 1000 + c.points);
  EXPECT_EQ(s_.LiveColumns, c.liveColumnsAfter);
  EXPECT_EQ(std::count(shell_.calls.begin(), shell_.calls.end(), "play ShiftCue"), c.shiftCues);
  EXPECT_EQ(s_.MatchFound, 0);
  EXPECT_EQ(s_.FlashPending, 0);
  EXPECT_EQ(s_.CollapsePending, 0);
  EXPECT_EQ(s_.MatchShape, NoShape);
  EXPECT_EQ(s_.GameIsOver, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Shapes, RemovalTest,
    ::testing::Values(
        RemovalCase{"Tee",
                    {"xyz",
                     "DEF",
                     "aaa",
                     "BaC"},
                    {"x.z",
                     "DyF",
                     "BEC"},
                    400, 3, 0},
        RemovalCase{"Row3",
                    {"DEF",
                     "aaa",
                     "GHI"},
                    {"DEF",
                     "GHI"},
                    300, 3, 0},
        RemovalCase{"Column3WithItsTopInRow7",
                    {"a",
                     "a",
                     "a",
                     "B",
                     "C",
                     "D",
                     "E",
                     "F"},
                    {"B",
                     "C",
                     "D",
                     "E",
                     "F"},
                    300, 1, 0},
        RemovalCase{"HookA",
                    {"DE",
                     "aa",
                     "aB"},
                    {".E",
                     "DB"},
                    300, 2, 0},
        RemovalCase{"HookB",
                    {"DE",
                     "aa",
                     "Ba"},
                    {"D.",
                     "BE"},
                    300, 2, 0},
        RemovalCase{"Row2",
                    {"DE",
                     "aa",
                     "BC"},
                    {"DE",
                     "BC"},
                    200, 2, 0},
        RemovalCase{"Column2",
                    {"D",
                     "a",
                     "a",
                     "B"},
                    {"D",
                     "B"},
                    200, 1, 0},
        // The columns to the left of an emptied column move one place right, all their rows.
        RemovalCase{"EmptiedColumnLeavesAndTheRestCloseUp",
                    {".K..",
                     ".J..",
                     ".I..",
                     ".H..",
                     ".G..",
                     ".F..",
                     ".Ea.",
                     "DCaB"},
                    {"K.",
                     "J.",
                     "I.",
                     "H.",
                     "G.",
                     "F.",
                     "E.",
                     "DCB"},
                    200 + 3000, 3, 1},
        // Column 1 leaves; the empty column 2 moves into its place unexamined and stays in play.
        RemovalCase{"Row2EmptyingTwoColumnsLeavesOneEmptyInPlay",
                    {"DCaaB"},
                    {"DC.B"},
                    200 + 3000, 4, 1},
        // Columns 1 and 3 leave; column 2 moves into place 1 and stays in play, empty.
        RemovalCase{"Row3EmptyingThreeColumnsTakesOutTwo",
                    {"DCaaaB"},
                    {"DC.B"},
                    300 + 6000, 4, 2},
        RemovalCase{"LastColumnInPlayLeavesAlone",
                    {"a..",
                     "aCB"},
                    {"CB"},
                    200 + 3000, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class CollapseTest : public CoreTest {};

// Found and marked in one frame, whose board shows the burst tiles; held 800 ms and removed in the
// next; the points show in the HUD of the frame after that.
TEST_F(CollapseTest, MatchTakesTwoFramesAndOnePause) {
  StartGame({
      "DEF",
      "aaa",
      "GHI",
  });
  s_.Score = 1000;
  Frames(1);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"fill black", "draw cannon", "draw shot", "hud",
                                                    "play HyuCue", "draw board"}));
  EXPECT_EQ(BoardLines(s_), Board({
                                "DEF",
                                "###",
                                "GHI",
                            }));
  EXPECT_EQ(s_.MatchFound, 0);
  EXPECT_EQ(s_.FlashPending, 1);
  EXPECT_EQ(s_.CollapsePending, 0);
  EXPECT_EQ(s_.MatchShape, ShapeRow3);

  Forget();
  Frames(1);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"fill black", "draw cannon", "draw shot", "hud",
                                                    "pause 800", "draw board"}));
  EXPECT_EQ(s_.Score, 1300);
  Frames(1);
  ASSERT_EQ(shell_.huds.size(), 2u);
  EXPECT_EQ(shell_.huds[0].score, 1000);
  EXPECT_EQ(shell_.huds[1].score, 1300);
}

// A shot lands in the matched column between the scan and the marking: the marks fall one row
// low, on the panel below the match, and the top matched panel stays.
TEST_F(CollapseTest, LandingBetweenScanAndMarking) {
  StartGame({
      "C",
      "a",
      "a",
      "B",
  });
  ShotInFlight(0, 504, 'x');
  Frames(1);
  EXPECT_EQ(BoardLines(s_), Board({
                                "C",
                                "a",
                                "#",
                                "#",
                                "x",
                            }));
  Frames(1);
  EXPECT_EQ(BoardLines(s_), Board({
                                "C",
                                "a",
                                "x",
                            }));
  EXPECT_EQ(s_.Score, 200);
}

// A shot lands in the marked column between the marking and the removal: the removal takes what
// now stands at the marked places, and the burst tile pushed above them stays as a panel.
TEST_F(CollapseTest, LandingBetweenMarkingAndRemoval) {
  StartGame({
      "C",
      "a",
      "a",
      "B",
  });
  ShotInFlight(0, 533, 'x');
  Frames(1);
  EXPECT_EQ(BoardLines(s_), Board({
                                "C",
                                "#",
                                "#",
                                "B",
                            }));
  for (int row = 0; row < PlayRows; ++row) EXPECT_EQ(s_.Cells[row][0].Y, 480 - 64 * row - 29);

  Frames(1);
  EXPECT_EQ(BoardLines(s_), Board({
                                "C",
                                "#",
                                "x",
                            }));
  for (int row = 0; row < PlayRows; ++row) EXPECT_EQ(s_.Cells[row][0].Y, 480 - 64 * row);
  EXPECT_EQ(s_.Score, 200);

  // The burst tile left behind is an ordinary panel: it matches nothing here, and the game goes on.
  Frames(1);
  EXPECT_EQ(s_.FlashPending, 0);
  EXPECT_EQ(s_.GameIsOver, 0);
}

// An empty column left in play catches no shot: the shot flies out of the top.
TEST_F(CollapseTest, EmptyColumnLeftInPlayCatchesNoShot) {
  StartGame({"DCaaB"});
  Frames(2);
  ASSERT_EQ(BoardLines(s_), Board({"DC.B"}));
  ASSERT_EQ(s_.LiveColumns, 4);

  s_.CannonX = CannonXFor(1);
  game_.KeyDown(Key::Space);
  Forget();
  Frames(21);
  EXPECT_EQ(s_.GameIsOver, 0);
  Frames(1);
  EXPECT_EQ(s_.GameIsOver, 1);
  EXPECT_EQ(std::count(shell_.calls.begin(), shell_.calls.end(), "play StickCue"), 0);
}

// The column pass after the next removal takes the empty column out.
TEST_F(CollapseTest, NextRemovalTakesOutTheEmptyColumnLeftInPlay) {
  StartGame({"DCaaB"});
  Frames(2);
  ASSERT_EQ(BoardLines(s_), Board({"DC.B"}));
  const int32_t score = s_.Score;

  s_.Cells[1][3].Kind = KindOf('x');
  s_.Cells[2][3].Kind = KindOf('x');
  Forget();
  Frames(2);
  EXPECT_EQ(BoardLines(s_), Board({"DCB"}));
  EXPECT_EQ(s_.Score, score + 200 + 3000);
  EXPECT_EQ(s_.LiveColumns, 3);
  EXPECT_EQ(std::count(shell_.calls.begin(), shell_.calls.end(), "play ShiftCue"), 1);
}

}  // namespace
}  // namespace kerovan::testing
