// Match detection: the seven shapes, the order in which they are tried, and the tie-breaks
// between positions, as a table of small boards.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CoreFixture.h"

namespace kerovan::testing {
namespace {

// Runs the match scan on small hand-written boards and checks the match it records in the shared
// game state. The parameterised test starts a game, lays a board, scans once and compares the
// shape and its cells, so each table entry fixes one rule of precedence. The entries together give
// the order tee, row of three, column of three, hook A, hook B, horizontal pair, vertical pair. A
// second test covers boards without a match, where the scan has to leave the whole state as it
// was.
struct ShapeCase {
  const char* name;
  // Lines run from the top row down to row 0, and characters from the left to column 0 at the
  // right edge. With "aaa" above "BaC", the C is at (0, 0), the lower 'a' at (0, 1) and the bar at
  // (1, 0) to (1, 2). A dot is an empty cell. Each capital stands only once in its board, so it
  // fills a cell without matching a neighbour.
  std::vector<std::string_view> board;
  Shape shape;
  // The order is part of the expectation: a tee lists its bar from right to left and then the
  // stem, hook A ends with its lower cell, and hook B starts with it. The list has four entries
  // for a tee, three for the other large shapes and two for a pair.
  std::vector<std::pair<int32_t, int32_t>> cells;  // the record: (row, column) per entry
};

class ShapeTest : public CoreTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, ScanRecordsTheFirstMatch) {
  const ShapeCase& c = GetParam();
  StartGame();
  SetBoard(s_, c.board);
  // Fill all four entries with a marker before the scan. No expected cell is (9, 9), so an entry
  // that still holds it afterwards was not written.
  s_.MatchRow = {9, 9, 9, 9};
  s_.MatchCol = {9, 9, 9, 9};
  GameSteps::ScanForMatch(game_);

  EXPECT_EQ(s_.MatchFound, 1);
  EXPECT_EQ(s_.MatchShape, c.shape);
  // Go through all four entries whatever the shape's size: a pair checks entries 0 and 1 against
  // the table and entries 2 and 3 against the marker. Code that reads the record must therefore go
  // by MatchShape, because the entries past the shape's own keep older values.
  for (size_t i = 0; i < 4; ++i) {
    if (i < c.cells.size()) {
      EXPECT_EQ(std::make_pair(s_.MatchRow[i], s_.MatchCol[i]), c.cells[i]) << "entry " << i;
    } else {
      EXPECT_EQ(std::make_pair(s_.MatchRow[i], s_.MatchCol[i]), std::make_pair(9, 9))
          << "entry " << i << " is not the shape's";
    }
  }
  // Scanning only records. The flash and the collapse belong to later steps of a frame, so neither
  // may be pending after the scan alone.
  EXPECT_EQ(s_.FlashPending, 0);
  EXPECT_EQ(s_.CollapsePending, 0);
  // StartGame leaves the call log empty, so an entry here would mean that the scan itself drew,
  // played or paused.
  EXPECT_TRUE(shell_.calls.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"TeeBeforeTheRow3OfItsBar",
                  {"aaa",
                   "BaC"},
                  ShapeTee, {{1, 0}, {1, 1}, {1, 2}, {0, 1}}},
        ShapeCase{"TeeHighBeforeRow3Low",
                  {"aaa.....",
                   "HaE.....",
                   "GFD..bbb"},
                  ShapeTee, {{2, 5}, {2, 6}, {2, 7}, {1, 6}}},
        // Each search takes its rows in its own direction: these three from the bottom up, so
        // the lower of two shapes wins although the higher lies further right.
        ShapeCase{"LowerTeeBeforeAHigherOneFurtherRight",
                  {"....aaa",
                   "....BaC",
                   "....DEF",
                   "aaa.GHI",
                   "JaKLMNO"},
                  ShapeTee, {{1, 4}, {1, 5}, {1, 6}, {0, 5}}},
        ShapeCase{"LowerRow3BeforeAHigherOneFurtherRight",
                  {"....bbb",
                   "....CDE",
                   "bbbFGHI"},
                  ShapeRow3, {{0, 4}, {0, 5}, {0, 6}}},
        ShapeCase{"LowerHookBBeforeAHigherOneFurtherRight",
                  {".....cc",
                   ".....Dc",
                   ".cc.EFG",
                   "HIcJKLM"},
                  ShapeHookB, {{0, 4}, {1, 4}, {1, 5}}},
        ShapeCase{"FourInARowGiveTheRightmostThree",
                  {"aaaa"},
                  ShapeRow3, {{0, 0}, {0, 1}, {0, 2}}},
        ShapeCase{"Row3HighBeforeColumn3Low",
                  {"bbb.",
                   "CDEa",
                   "FGHa",
                   "IJKa"},
                  ShapeRow3, {{3, 1}, {3, 2}, {3, 3}}},
        ShapeCase{"Row3InTheTopRowAtTheLeftEdge",
                  {"aaa..........",
                   "ABC..........",
                   "DEF..........",
                   "GHI..........",
                   "JKL..........",
                   "MNO..........",
                   "PQR..........",
                   "STU.........."},
                  ShapeRow3, {{7, 10}, {7, 11}, {7, 12}}},
        ShapeCase{"FourStackedGiveTheLowestThree",
                  {"a",
                   "a",
                   "a",
                   "a"},
                  ShapeColumn3, {{0, 0}, {1, 0}, {2, 0}}},
        ShapeCase{"Column3AtTheTopOfTheLeftColumn",
                  {"a............",
                   "a............",
                   "a............",
                   "B............",
                   "C............",
                   "D............",
                   "E............",
                   "F............"},
                  ShapeColumn3, {{5, 12}, {6, 12}, {7, 12}}},
        // The column of three, then the first hook, then the second: where two of them overlap,
        // the earlier shape in that order is the match.
        ShapeCase{"Column3BeforeTheHookAOnItsTop",
                  {"aa",
                   "aB",
                   "aC"},
                  ShapeColumn3, {{0, 1}, {1, 1}, {2, 1}}},
        ShapeCase{"SquareOfFourIsTheFirstHook",
                  {"aa",
                   "aa"},
                  ShapeHookA, {{1, 0}, {1, 1}, {0, 1}}},
        ShapeCase{"HookA",
                  {"aa",
                   "aB"},
                  ShapeHookA, {{1, 0}, {1, 1}, {0, 1}}},
        ShapeCase{"HookB",
                  {"aa",
                   "Ba"},
                  ShapeHookB, {{0, 0}, {1, 0}, {1, 1}}},
        ShapeCase{"HookAInTheLowerRowBeforeOneFurtherRight",
                  {".....aa",
                   "bb...aD",
                   "bF...EC"},
                  ShapeHookA, {{1, 5}, {1, 6}, {0, 6}}},
        ShapeCase{"HookAFurtherRightInTheSameRow",
                  {"bb.aa",
                   "bC.aD"},
                  ShapeHookA, {{1, 0}, {1, 1}, {0, 1}}},
        ShapeCase{"HookBInTheLeftColumnAtTheTop",
                  {"aa...........",
                   "Ba...........",
                   "CD...........",
                   "EF...........",
                   "GH...........",
                   "IJ...........",
                   "KL...........",
                   "MN..........."},
                  ShapeHookB, {{6, 11}, {7, 11}, {7, 12}}},
        ShapeCase{"PairInRow5BeforePairInRow2",
                  {"aa",
                   "CD",
                   "EF",
                   "bb",
                   "GH",
                   "IJ"},
                  ShapeRow2, {{5, 0}, {5, 1}}},
        ShapeCase{"HorizontalPairBeforeLowerVerticalPair",
                  {"bb..",
                   "CD.a",
                   "EF.a"},
                  ShapeRow2, {{2, 2}, {2, 3}}},
        ShapeCase{"LWithThePairBelowIsOnlyAPair",
                  {"a.",
                   "aa"},
                  ShapeRow2, {{0, 0}, {0, 1}}},
        ShapeCase{"BurstTilesPairUp",
                  {"##",
                   "CA"},
                  ShapeRow2, {{1, 0}, {1, 1}}},
        ShapeCase{"LowerVerticalPairBeforeOneFurtherRight",
                  {"...a",
                   "...a",
                   "b..C",
                   "b..D"},
                  ShapeColumn2, {{0, 3}, {1, 3}}},
        ShapeCase{"VerticalPairInTheTopRows",
                  {"a",
                   "a",
                   "B",
                   "C",
                   "D",
                   "E",
                   "F",
                   "G"},
                  ShapeColumn2, {{6, 0}, {7, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class NoMatchTest : public CoreTest {};

// Equal panels only corner to corner, the deal's board, and an empty board: no match, and the
// record keeps what it held.
TEST_F(NoMatchTest, ScanLeavesTheRecordAlone) {
  StartGame();
  // In the first board the three equal panels lie at (1, 2), (0, 1) and (1, 0), so they touch only
  // at corners. The second has no panels at all.
  const std::vector<std::vector<std::string_view>> boards = {
      {"aBa", "CaD"},
      {},
  };
  // Three rounds for two listed boards: the third takes its board from a new deal, so boards must
  // not be indexed with i = 2.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE("board " + std::to_string(i));
    if (i < 2) SetBoard(s_, boards[i]);
    if (i == 2) {
      shell_.clock = StartClock + 1;
      GameSteps::NewGame(game_);
    }
    // Eight different values, so that a single overwritten or swapped entry shows up in the
    // comparison below.
    s_.MatchRow = {3, 4, 5, 6};
    s_.MatchCol = {7, 8, 9, 10};
    s_.MatchShape = NoShape;
    // Taken after the board and the record are set, so that the scan is the only step between the
    // two states compared.
    const GameState before = s_;
    GameSteps::ScanForMatch(game_);
    EXPECT_TRUE(s_ == before);
    // Equality alone would also hold if MatchFound had been 1 before the scan, so its value is
    // checked separately.
    EXPECT_EQ(s_.MatchFound, 0);
  }
}

}  // namespace
}  // namespace kerovan::testing
