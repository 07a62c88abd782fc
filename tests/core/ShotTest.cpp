// The keys, the cannon, the flight of a shot frame by frame, its landing and its miss, and the
// deck index that every fire advances.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CoreFixture.h"

namespace kerovan::testing {
namespace {

class ShotTest : public CoreTest {};

// ---- Keys ----------------------------------------------------------------------------------

enum class Effect { Nothing, Fire, Left, Right, Exit };

struct KeyCase {
  uint16_t code;
  Effect effect;
};

// Every key during a game: the state and the calls change exactly as the key's action says.
TEST_F(ShotTest, KeysDuringAGame) {
  const std::vector<KeyCase> cases = {
      {Key::Enter, Effect::Nothing}, {Key::Esc, Effect::Exit},    {Key::Space, Effect::Fire},
      {Key::Up, Effect::Fire},       {Key::X, Effect::Fire},      {Key::Left, Effect::Left},
      {Key::Z, Effect::Left},        {Key::Right, Effect::Right}, {Key::C, Effect::Right},
      {0, Effect::Nothing},          {12, Effect::Nothing},       {14, Effect::Nothing},
      {26, Effect::Nothing},         {28, Effect::Nothing},       {33, Effect::Nothing},
      {36, Effect::Nothing},         {40, Effect::Nothing},       {66, Effect::Nothing},
      {68, Effect::Nothing},         {87, Effect::Nothing},       {89, Effect::Nothing},
      {99, Effect::Nothing},         {120, Effect::Nothing},      {13 + 256, Effect::Nothing},
      {32 + 256, Effect::Nothing},   {37 + 256, Effect::Nothing}, {65535, Effect::Nothing},
  };
  StartGame();
  Frames(1);
  s_.IdleCount = 9;
  s_.Countdown = 4;
  s_.IdleRunning = 0;
  s_.CountdownRunning = 1;
  const GameState before = s_;

  for (const KeyCase& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.code));
    s_ = before;
    Forget();
    game_.KeyDown(c.code);

    GameState expected = before;
    std::vector<std::string> calls;
    switch (c.effect) {
      case Effect::Nothing:
        break;
      case Effect::Fire:
        expected.DeckIndex += 1;
        expected.ShotFlying = 1;
        expected.IdleCount = 12;
        expected.Countdown = 10;
        expected.IdleRunning = 1;
        expected.CountdownRunning = 0;
        calls = {"play ShotCue"};
        break;
      case Effect::Left:
        expected.CannonX -= 64;
        break;
      case Effect::Right:
        expected.CannonX += 64;
        break;
      case Effect::Exit:
        expected.Closed = 1;
        calls = {"play ClickCue", "close"};
        break;
    }
    EXPECT_EQ(shell_.calls, calls);
    EXPECT_TRUE(s_ == expected);
    EXPECT_EQ(s_.DeckIndex, expected.DeckIndex);
    EXPECT_EQ(s_.CannonX, expected.CannonX);
  }
}

TEST_F(ShotTest, EnterOnTheTitleScreenStartsTheGameMusicAndAGame) {
  shell_.clock = StartClock;
  game_.CreateMainWindow();
  Forget();
  game_.KeyDown(Key::Enter);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"stop TitleMusic", "rewind TitleMusic",
                                                    "play GameMusic", "read", "timers 1 1"}));
  EXPECT_EQ(s_.Playing, 1);
  EXPECT_EQ(s_.LiveColumns, 13);

  Forget();
  GameSteps::StartCommand(game_);
  EXPECT_TRUE(shell_.calls.empty());
}

// On the title screen the fire keys fire all the same and Esc ends the program.
TEST_F(ShotTest, KeysOnTheTitleScreen) {
  game_.CreateMainWindow();
  Forget();
  game_.KeyDown(Key::Space);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"play ShotCue"}));
  EXPECT_EQ(s_.DeckIndex, 1);
  EXPECT_EQ(s_.ShotFlying, 1);
  EXPECT_EQ(s_.IdleCount, 12);
  EXPECT_EQ(s_.Countdown, 10);
  EXPECT_EQ(s_.IdleRunning, 1);
  EXPECT_EQ(s_.CountdownRunning, 0);
  EXPECT_EQ(s_.Playing, 0);

  Forget();
  game_.KeyDown(65);  // 'A'
  EXPECT_TRUE(shell_.calls.empty());

  game_.KeyDown(Key::Esc);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"play ClickCue", "close"}));
  EXPECT_EQ(s_.Closed, 1);
}

TEST_F(ShotTest, CannonStopsAtBothEdges) {
  StartGame();
  for (int i = 1; i <= 8; ++i) {
    game_.KeyDown(i % 2 ? Key::Left : Key::Z);
    EXPECT_EQ(s_.CannonX, i <= 6 ? 414 - 64 * i : 30) << "press " << i;
  }
  for (int i = 1; i <= 14; ++i) {
    game_.KeyDown(i % 2 ? Key::Right : Key::C);
    EXPECT_EQ(s_.CannonX, i <= 12 ? 30 + 64 * i : 798) << "press " << i;
  }
}

// ---- Flight --------------------------------------------------------------------------------

// The cannon in the middle fires into column 6, between columns 7 and 5.
constexpr int32_t MiddleColumn = 6;

TEST_F(ShotTest, FlightFrameByFrame) {
  StartGame({
      "F.G.....",
      "EBA.....",
  });
  s_.Deck[0] = KindOf('x');
  s_.Deck[1] = KindOf('y');
  Frames(1);
  EXPECT_EQ(s_.ShotKind, KindOf('x'));
  game_.KeyDown(Key::Space);
  Forget();

  for (int frame = 1; frame <= 4; ++frame) {
    Frames(1);
    EXPECT_EQ(s_.ShotY, 649 - 29 * frame) << "frame " << frame;
    EXPECT_EQ(s_.ShotX, 426);
    for (int row = 0; row < PlayRows; ++row)
      EXPECT_EQ(s_.Cells[row][MiddleColumn].Y, 480 - 64 * row);
  }

  // Frame 5: the column rises with the shot, rows 0 to 7 by the shot's speed; nothing else moves.
  Frames(1);
  EXPECT_EQ(s_.ShotY, 504);
  EXPECT_EQ(s_.ShotFlying, 1);
  for (int row = 0; row < PlayRows; ++row) {
    EXPECT_EQ(s_.Cells[row][MiddleColumn].Y, 480 - 64 * row - 29) << "row " << row;
    EXPECT_EQ(s_.Cells[row][MiddleColumn - 1].Y, 480 - 64 * row);
    EXPECT_EQ(s_.Cells[row][MiddleColumn + 1].Y, 480 - 64 * row);
  }
  EXPECT_EQ(s_.Cells[8][MiddleColumn].Y, 480 - 64 * 8);
  EXPECT_EQ(shell_.calls.size(), 5 * QuietFrame.size());

  // Frame 6: the shot is drawn at 475, then lands: the column is back on its grid, one row higher.
  Forget();
  Frames(1);
  ASSERT_EQ(shell_.shots.size(), 1u);
  EXPECT_EQ(shell_.shots[0].y, 475);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"fill black", "draw cannon", "draw shot", "hud",
                                                    "play StickCue", "draw board"}));
  EXPECT_EQ(s_.ShotFlying, 0);
  EXPECT_EQ(s_.ShotX, 426);
  EXPECT_EQ(s_.ShotY, 649);
  for (int row = 0; row < PlayRows; ++row) {
    EXPECT_EQ(s_.Cells[row][MiddleColumn].Y, 480 - 64 * row) << "row " << row;
    EXPECT_EQ(s_.Cells[row][MiddleColumn].X, 810 - 64 * MiddleColumn);
  }
  EXPECT_EQ(BoardLines(s_), Board({
                                "FBG.....",
                                "ExA.....",
                            }));

  // Frame 7: the cannon shows the next panel of the deck.
  Frames(1);
  EXPECT_EQ(s_.ShotY, 649);
  EXPECT_EQ(s_.ShotKind, KindOf('y'));
  EXPECT_EQ(shell_.shots.back().kind, KindOf('y'));
}

// Under an empty column the shot flies out of the top: the miss ends the game in frame 22, that
// frame still runs to its end, and the next tick runs the game over.
TEST_F(ShotTest, MissUnderAnEmptyColumn) {
  StartGame({"E.A....."});
  Frames(1);
  game_.KeyDown(Key::Up);
  Forget();
  for (int frame = 1; frame <= 21; ++frame) {
    Frames(1);
    ASSERT_EQ(s_.ShotY, 649 - 29 * frame) << "frame " << frame;
    ASSERT_EQ(s_.GameIsOver, 0) << "frame " << frame;
  }
  EXPECT_EQ(s_.ShotY, 40);

  Forget();
  Frames(1);
  EXPECT_EQ(s_.ShotY, 11);
  EXPECT_EQ(s_.GameIsOver, 1);
  EXPECT_EQ(s_.ShotSpeed, 0);
  EXPECT_EQ(shell_.calls, QuietFrame);
  EXPECT_EQ(BoardLines(s_), Board({"E.A....."}));

  Forget();
  Frames(1);
  EXPECT_EQ(shell_.calls,
            (std::vector<std::string>{"pause 800", "play FailureCue", "save 0", "timers 0 0",
                                      "dialog", "close", "fill black", "draw cannon", "draw shot",
                                      "hud", "draw board"}));
  EXPECT_EQ(s_.ShotY, 11);
}

// The shot's column is the one the cannon stood under at the last frame: a move and a fire
// between two frames fire into the old column, and moves during the flight change nothing.
TEST_F(ShotTest, ShotKeepsTheColumnOfTheLastFrame) {
  StartGame({
      "F.G.....",
      "EBA.....",
  });
  s_.Deck[0] = KindOf('x');
  Frames(1);
  game_.KeyDown(Key::Left);
  game_.KeyDown(Key::Space);
  Frames(3);
  game_.KeyDown(Key::Right);
  game_.KeyDown(Key::Right);
  Frames(3);
  EXPECT_EQ(s_.ShotFlying, 0);
  EXPECT_EQ(BoardLines(s_), Board({
                                "FBG.....",
                                "ExA.....",
                            }));
  EXPECT_EQ(s_.ShotX, 478 + 12);
}

// A second fire while the shot flies passes over one deck entry, and sounds again.
TEST_F(ShotTest, SecondFireDuringTheFlightPassesOverADeckEntry) {
  StartGame({"EBA....."});
  s_.Deck[0] = KindOf('x');
  s_.Deck[1] = KindOf('y');
  s_.Deck[2] = KindOf('z');
  Frames(1);
  Forget();
  game_.KeyDown(Key::X);
  Frames(2);
  game_.KeyDown(Key::Space);
  EXPECT_EQ(std::count(shell_.calls.begin(), shell_.calls.end(), "play ShotCue"), 2);
  EXPECT_EQ(s_.DeckIndex, 2);
  Frames(4);
  EXPECT_EQ(s_.ShotFlying, 0);
  EXPECT_EQ(s_.Cells[0][MiddleColumn].Kind, KindOf('x'));
  Frames(1);
  EXPECT_EQ(s_.ShotKind, KindOf('z'));
}

// Any kind at the bottom of a column catches the shot, the lowest picture and the burst tile too.
TEST_F(ShotTest, LandsOnEveryKindOfBottomPanel) {
  for (const char bottom : {'a', 'X', '#'}) {
    SCOPED_TRACE(std::string("bottom ") + bottom);
    StartGame({std::string("E") + bottom + "A....."});
    ShotInFlight(MiddleColumn, 504, 'x');
    Frames(1);
    EXPECT_EQ(s_.ShotFlying, 0);
    EXPECT_EQ(BoardLines(s_), Board({
                                  std::string(".") + bottom + "......",
                                  "ExA.....",
                              }));
  }
}

// ---- The end of the deck -------------------------------------------------------------------

enum class Firing { Key, Countdown };

// The deck is not refilled: at its last entry, a fire key or the countdown's own shot starts the
// index over at its beginning instead of reading past it; the last entry still flies and lands.
TEST_F(ShotTest, FireAtTheLastDeckEntryStartsTheDeckOver) {
  for (const Firing firing : {Firing::Key, Firing::Countdown}) {
    SCOPED_TRACE(firing == Firing::Key ? "fire key" : "countdown");
    StartGame({"EBA....."});
    s_.DeckIndex = DeckSize - 1;
    s_.Deck[DeckSize - 1] = KindOf('x');
    s_.Deck[0] = KindOf('y');
    Frames(1);
    EXPECT_EQ(s_.ShotKind, KindOf('x'));
    Forget();
    if (firing == Firing::Key) {
      game_.KeyDown(Key::Space);
      EXPECT_EQ(shell_.calls, (std::vector<std::string>{"play ShotCue"}));
    } else {
      s_.IdleRunning = 0;
      s_.CountdownRunning = 1;
      s_.Countdown = 1;
      Seconds(1);
      EXPECT_EQ(shell_.calls, (std::vector<std::string>{"countdown 0"}));
    }
    EXPECT_EQ(s_.DeckIndex, 0);
    EXPECT_EQ(s_.ShotFlying, 1);
    Frames(6);
    EXPECT_EQ(s_.Cells[0][MiddleColumn].Kind, KindOf('x'));
    Frames(1);
    EXPECT_EQ(s_.ShotKind, KindOf('y'));
  }
}

}  // namespace
}  // namespace kerovan::testing
