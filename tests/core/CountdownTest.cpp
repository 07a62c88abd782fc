// The countdown: the seconds after a fire, the digits, the automatic fire, and a fire key that
// starts the count again.
#include <cstdint>
#include <string>
#include <vector>

#include "CoreFixture.h"

namespace kerovan::testing {
namespace {

class CountdownTest : public CoreTest {};

struct Tick {
  int tick;
  int32_t idleCount, countdown, idleRunning, countdownRunning;
  std::vector<std::string> calls;
  int32_t deckIndex;
};

TEST_F(CountdownTest, TicksAfterAFireByKey) {
  // clang-format off
  const std::vector<Tick> table = {
      {1, 11, 10, 1, 0, {}, 1},
      {2, 10, 10, 1, 0, {}, 1},
      {3, 9, 10, 1, 0, {}, 1},
      {4, 12, 9, 0, 1, {}, 1},
      {5, 12, 8, 0, 1, {}, 1},
      {6, 12, 7, 0, 1, {}, 1},
      {7, 12, 6, 0, 1, {}, 1},
      {8, 12, 5, 0, 1, {"countdown 5"}, 1},
      {9, 12, 4, 0, 1, {"countdown 4"}, 1},
      {10, 12, 3, 0, 1, {"countdown 3"}, 1},
      {11, 12, 2, 0, 1, {"countdown 2"}, 1},
      {12, 12, 1, 0, 1, {"countdown 1"}, 1},
      {13, 12, 0, 1, 1, {"countdown 0"}, 2},
      {14, 11, -1, 1, 1, {}, 2},
      {15, 10, -2, 1, 1, {}, 2},
      {16, 9, -3, 1, 1, {}, 2},
      {17, 12, 9, 0, 1, {}, 2},
      {18, 12, 8, 0, 1, {}, 2},
      {19, 12, 7, 0, 1, {}, 2},
      {20, 12, 6, 0, 1, {}, 2},
      {21, 12, 5, 0, 1, {"countdown 5"}, 2},
      {22, 12, 4, 0, 1, {"countdown 4"}, 2},
      {23, 12, 3, 0, 1, {"countdown 3"}, 2},
      {24, 12, 2, 0, 1, {"countdown 2"}, 2},
      {25, 12, 1, 0, 1, {"countdown 1"}, 2},
      {26, 12, 0, 1, 1, {"countdown 0"}, 3},
  };
  // clang-format on
  StartGame();
  s_.IdleCount = 10;
  s_.Countdown = 3;
  s_.IdleRunning = 0;
  s_.CountdownRunning = 1;
  game_.KeyDown(Key::Space);
  s_.ShotFlying = 0;
  for (const Tick& t : table) {
    SCOPED_TRACE("tick " + std::to_string(t.tick));
    Forget();
    Seconds(1);
    EXPECT_EQ(s_.IdleCount, t.idleCount);
    EXPECT_EQ(s_.Countdown, t.countdown);
    EXPECT_EQ(s_.IdleRunning, t.idleRunning);
    EXPECT_EQ(s_.CountdownRunning, t.countdownRunning);
    EXPECT_EQ(shell_.calls, t.calls);
    EXPECT_EQ(s_.DeckIndex, t.deckIndex);
    EXPECT_EQ(s_.ShotFlying, t.deckIndex > 1 ? 1 : 0);
  }
}

// A fire key while the digits show starts the count again: no "2" follows "3", and "5" comes
// eight ticks after the press.
TEST_F(CountdownTest, FireKeyDuringTheDigitsStartsAgain) {
  StartGame();
  Seconds(10);
  EXPECT_EQ(s_.Countdown, 3);
  game_.KeyDown(Key::Space);
  Forget();
  Seconds(7);
  EXPECT_TRUE(shell_.calls.empty());
  Seconds(1);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"countdown 5"}));
}

// On the title screen nothing counts and nothing is drawn.
TEST_F(CountdownTest, TitleScreenDoesNotCount) {
  game_.CreateMainWindow();
  const GameState before = s_;
  Forget();
  Seconds(30);
  EXPECT_TRUE(shell_.calls.empty());
  EXPECT_TRUE(s_ == before);
}

// A new game goes on from the counters the last game left: with the countdown at 3 the next game
// shows "2" at its first tick and fires by itself at the third.
TEST_F(CountdownTest, NewGameKeepsTheCount) {
  StartGame();
  Seconds(10);
  GameSteps::NewGame(game_);
  Forget();
  Seconds(3);
  EXPECT_EQ(shell_.calls, (std::vector<std::string>{"countdown 2", "countdown 1", "countdown 0"}));
  EXPECT_EQ(s_.DeckIndex, 1);
}

}  // namespace
}  // namespace kerovan::testing
