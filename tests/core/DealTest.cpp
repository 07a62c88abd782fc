// The random generator, its seeding from the clock, and the deal that NewGame makes from a seed.
#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "CoreFixture.h"

namespace kerovan::testing {
namespace {

// One way to start the generator and the first three draws it must then give. Without seeding, the
// clock has no part in the draws.
struct SeedCase {
  const char* name;
  bool seeded;
  int64_t clock;
  std::array<int32_t, 3> draws;
};

class GeneratorTest : public ::testing::TestWithParam<SeedCase> {};

// The same draws are asked of the free functions on a local state and of a Game through its
// shell's clock, so the two paths cannot drift apart.
TEST_P(GeneratorTest, FirstThreeDraws) {
  const SeedCase& c = GetParam();
  uint32_t state = 1;
  if (c.seeded) SeedRandom(state, c.clock);
  for (int32_t expected : c.draws) EXPECT_EQ(NextRandom(state), expected);

  // The game's own generator gives the same draws, seeded from the shell's clock.
  RecordingShell shell;
  shell.clock = c.clock;
  Game game(shell, shell);
  if (c.seeded) GameSteps::SeedRandom(game);
  for (int32_t expected : c.draws) EXPECT_EQ(GameSteps::NextRandom(game), expected);
}

// Seeding drops one draw, which explains the shared rows: seed 0 steps the state to 0 * 22695477 +
// 1 = 1, the unseeded start. From seed 1 the dropped draw is 346, so the row begins at 130.
INSTANTIATE_TEST_SUITE_P(
    Seeds, GeneratorTest,
    ::testing::Values(SeedCase{"Unseeded", false, 0, {346, 130, 10982}},
                      SeedCase{"SeededWith0", true, 0, {346, 130, 10982}},
                      SeedCase{"SeededWith1", true, 1, {130, 10982, 1090}},
                      // The state has 32 bits: a clock past 2^32 seconds seeds as its low bits.
                      SeedCase{
                          "SeededPast32Bits", true, (int64_t{1} << 32) + 1, {130, 10982, 1090}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Generator, DrawsStayWithin15Bits) {
  uint32_t state = 0x7fffffff;
  for (int i = 0; i < 10000; ++i) {
    int32_t v = NextRandom(state);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
}

// The deal worked out here from the generator's formula alone, to hold the game's deal against.
struct ReferenceDeal {
  std::array<int32_t, DeckSize> deck;
  std::array<int32_t, StartOrderSize> startOrder;
};

// Replays the whole deal as a single stream of draws: one dropped, then two for each deck swap,
// then two for each start order swap. Changing the order or number of draws anywhere changes
// everything after it.
ReferenceDeal DealFor(int64_t clock) {
  uint32_t state = static_cast<uint32_t>(clock);
  auto draw = [&state] {
    // Unsigned arithmetic wraps at 32 bits, which the formula relies on; a signed state would
    // overflow.
    state = state * 22695477u + 1u;
    return static_cast<int32_t>((state >> 16) & 32767);
  };
  draw();
  ReferenceDeal deal;
  // The unshuffled deck holds its kinds in runs: with 123 copies each, entries 0 to 122 are kind 0
  // and entry 123 is the first of kind 1.
  for (int i = 0; i < DeckSize; ++i) deal.deck[i] = i / CopiesPerKind;
  for (int i = 0; i < 100000; ++i) {
    // The two draws stand in statements of their own because their order matters. When both give
    // the same index, the swap changes nothing, but the draws are still used up.
    int a = draw() % DeckSize;
    int b = draw() % DeckSize;
    std::swap(deal.deck[a], deal.deck[b]);
  }
  // Swaps alone reorder these numbers, so no value appears twice in the start order.
  for (int i = 0; i < StartOrderSize; ++i) deal.startOrder[i] = i;
  for (int i = 0; i < 1000; ++i) {
    int a = draw() % StartOrderSize;
    int b = draw() % StartOrderSize;
    std::swap(deal.startOrder[a], deal.startOrder[b]);
  }
  return deal;
}

class DealTest : public CoreTest {};

// The reference deal checks every entry, and the fixed numbers below guard against the game and
// the reference sharing a mistake.
TEST_F(DealTest, SeedGivesTheReferenceDeckAndStartOrder) {
  shell_.clock = StartClock;
  GameSteps::NewGame(game_);
  ReferenceDeal deal = DealFor(StartClock);
  EXPECT_TRUE(s_.Deck == deal.deck);
  EXPECT_TRUE(s_.StartOrder == deal.startOrder);

  // A few entries of this seed's deal, worked out once by hand from the same formula.
  EXPECT_EQ((std::array<int32_t, 8>{35, 33, 48, 33, 4, 10, 7, 22}),
            (std::array<int32_t, 8>{s_.Deck[0], s_.Deck[1], s_.Deck[2], s_.Deck[3], s_.Deck[4],
                                    s_.Deck[5], s_.Deck[6], s_.Deck[7]}));
  EXPECT_EQ(s_.Deck[DeckSize - 1], 38);
  EXPECT_EQ(s_.StartOrder[0], 26);
  EXPECT_EQ(s_.StartOrder[12], 45);
  EXPECT_EQ(s_.StartOrder[38], 14);
}

TEST_F(DealTest, DealLaysOutTheBoard) {
  shell_.clock = StartClock;
  GameSteps::NewGame(game_);

  std::array<int, PictureKinds> copies{};
  for (int32_t kind : s_.Deck) {
    // The range is asserted before kind is used as an index, so a bad entry ends the test instead
    // of writing outside copies.
    ASSERT_GE(kind, 0);
    ASSERT_LT(kind, PictureKinds);
    ++copies[kind];
  }
  for (int kind = 0; kind < PictureKinds; ++kind) EXPECT_EQ(copies[kind], 123) << "kind " << kind;

  std::set<int32_t> startKinds;
  for (int row = 0; row < BoardRows; ++row) {
    for (int col = 0; col < BoardColumns; ++col) {
      const Cell& cell = s_.Cells[row][col];
      // Column 0 is the rightmost and row 0 the lowest: column 12 lies at 810 - 768 = 42, and row
      // 2 at 480 - 128 = 352.
      EXPECT_EQ(cell.X, 810 - 64 * col) << row << "," << col;
      EXPECT_EQ(cell.Y, 480 - 64 * row) << row << "," << col;
      if (row < 3 && col < PlayColumns) {
        // The bottom three rows take the start order row by row from column 0: row 2, column 12 is
        // entry 13 * 2 + 12 = 38, the last of the 39 used.
        EXPECT_EQ(cell.Kind, s_.StartOrder[13 * row + col]) << row << "," << col;
        startKinds.insert(cell.Kind);
      } else {
        EXPECT_EQ(cell.Kind, NoPanel) << row << "," << col;
      }
    }
  }
  // A set drops duplicates, so 39 entries mean that no kind appears twice on the starting board.
  EXPECT_EQ(startKinds.size(), 39u);
  EXPECT_GE(*startKinds.begin(), 0);
  EXPECT_LT(*startKinds.rbegin(), PictureKinds);
}

TEST_F(DealTest, NewGameSetsTheGameFields) {
  shell_.clock = StartClock;
  GameSteps::NewGame(game_);
  EXPECT_EQ(s_.Playing, 1);
  EXPECT_EQ(s_.CannonX, 414);
  EXPECT_EQ(s_.CannonY, 664);
  // The shot waits 12 to the right of the cannon's X and 15 above its Y: 414 + 12 = 426 and 664 -
  // 15 = 649.
  EXPECT_EQ(s_.ShotX, 426);
  EXPECT_EQ(s_.ShotY, 649);
  EXPECT_EQ(s_.ShotSpeed, 29);
  EXPECT_EQ(s_.RowCount, 180);
  EXPECT_EQ(s_.ColCount, 14);
  EXPECT_EQ(s_.DeckIndex, 0);
  EXPECT_EQ(s_.ShotFlying, 0);
  EXPECT_EQ(s_.OriginX, 810);
  EXPECT_EQ(s_.OriginY, 480);
  EXPECT_EQ(s_.LandY, 480);
  EXPECT_EQ(s_.LiveColumns, 13);
  EXPECT_EQ(s_.MatchFound, 0);
  EXPECT_EQ(s_.FlashPending, 0);
  EXPECT_EQ(s_.CollapsePending, 0);
  EXPECT_EQ(s_.MatchRow, (std::array<int32_t, 4>{-1, -1, -1, -1}));
  EXPECT_EQ(s_.MatchCol, (std::array<int32_t, 4>{-1, -1, -1, -1}));
  EXPECT_EQ(s_.MatchShape, -1);
  EXPECT_EQ(s_.Score, 0);
  EXPECT_EQ(s_.GameIsOver, 0);
  EXPECT_EQ(s_.Timer1Enabled, 1);
  EXPECT_EQ(s_.Timer2Enabled, 1);
  // The whole list is compared, so a new game may draw and play nothing: it makes one read and
  // then sets both timers.
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"read", "timers 1 1"}));
}

// A second game in the same second of the clock gets the same deal over a played board, and keeps
// what NewGame leaves alone: the countdown, the best score and the panel shown in the cannon.
TEST_F(DealTest, NewGameOverAPlayedGame) {
  shell_.clock = StartClock;
  GameSteps::NewGame(game_);
  // This has to be a copy: s_ refers to the game's own state and changes with the next NewGame.
  const GameState first = s_;

  // The fields that a new game resets get values it would not leave behind, so a forgotten reset
  // shows below.
  s_.Score = 900;
  s_.BestScore = 700;
  s_.GameIsOver = 1;
  s_.FlashPending = 1;
  s_.MatchShape = ShapeRow3;
  s_.MatchRow = {4, 4, 4, 2};
  s_.LiveColumns = 9;
  s_.DeckIndex = 77;
  s_.ShotFlying = 1;
  s_.ShotY = 11;
  s_.ShotSpeed = 0;
  s_.CannonX = 30;
  s_.ShotKind = 17;
  s_.Cells[5][3].Kind = 7;
  s_.Cells[0][12].Kind = NoPanel;
  s_.Cells[2][4].Y = 99;
  s_.IdleCount = 10;
  s_.Countdown = 3;
  s_.IdleRunning = 0;
  s_.CountdownRunning = 1;
  // The clock has not moved, so the deal repeats only if NewGame seeds again; drawing on from the
  // old state would give another deck.
  GameSteps::NewGame(game_);

  EXPECT_TRUE(s_.Deck == first.Deck);
  EXPECT_TRUE(s_.StartOrder == first.StartOrder);
  // The cells are compared as one flat run over all rows and columns, so the stray panel, the
  // emptied cell and the shifted Y set above must all be undone.
  EXPECT_TRUE(
      std::equal(&s_.Cells[0][0], &s_.Cells[0][0] + BoardRows * BoardColumns, &first.Cells[0][0]));
  EXPECT_EQ(s_.Score, 0);
  EXPECT_EQ(s_.GameIsOver, 0);
  EXPECT_EQ(s_.FlashPending, 0);
  EXPECT_EQ(s_.MatchShape, -1);
  EXPECT_EQ(s_.MatchRow, first.MatchRow);
  EXPECT_EQ(s_.LiveColumns, 13);
  EXPECT_EQ(s_.DeckIndex, 0);
  EXPECT_EQ(s_.ShotFlying, 0);
  EXPECT_EQ(s_.ShotY, 649);
  EXPECT_EQ(s_.ShotSpeed, 29);
  EXPECT_EQ(s_.CannonX, 414);

  EXPECT_EQ(s_.BestScore, 700);
  EXPECT_EQ(s_.ShotKind, 17);
  EXPECT_EQ(s_.IdleCount, 10);
  EXPECT_EQ(s_.Countdown, 3);
  EXPECT_EQ(s_.IdleRunning, 0);
  EXPECT_EQ(s_.CountdownRunning, 1);
}

// With nothing stored, the high score falls back to BestScore, 700. A stored 1234 then takes its
// place, and BestScore itself is not raised to match.
TEST_F(DealTest, HighScoreIsTheStoredOneOrTheBestOfTheRun) {
  s_.BestScore = 700;
  GameSteps::NewGame(game_);
  EXPECT_EQ(s_.HighScore, 700);

  shell_.storedHighScore = 1234;
  GameSteps::NewGame(game_);
  EXPECT_EQ(s_.HighScore, 1234);
  EXPECT_EQ(s_.BestScore, 700);
}

}  // namespace
}  // namespace kerovan::testing
