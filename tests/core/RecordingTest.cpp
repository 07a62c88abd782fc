// The recording's lines: each input once the rules have taken it, the values read during an input
// before its line, runs of ticks counted, and a store line only where kerovan-replay's store would
// otherwise hold something else than the game's.
#include <gtest/gtest.h>

#include <string>

#include "core/Keys.h"
#include "core/Recording.h"
#include "core/RecordingCheck.h"

namespace kerovan::replay {
namespace {

GameState GameOverState(int32_t score, int32_t bestScore) {
  GameState state;
  state.Score = score;
  state.BestScore = bestScore;
  return state;
}

TEST(Recording, WritesTheInputsInTheOrderTheRulesTookThem) {
  Recording recording;
  recording.HighScoreRead(500);  // start-up
  recording.FrameTick();
  recording.FrameTick();
  recording.CountdownTick();
  recording.FrameTick();
  recording.ClockRead(1000);  // the deal, while the rules take Enter
  recording.HighScoreRead(500);
  recording.KeyDown(Key::Enter);
  recording.FrameTick();
  recording.KeyDown(Key::Space);
  recording.KeyDown(Key::Space);
  recording.CountdownTick();
  recording.CountdownTick();
  EXPECT_EQ(recording.TakeText(),
            "version 1\nstore 500\ntick 2\nsecond\ntick\nclock 1000\nkey Enter\ntick\n"
            "key Space\nkey Space\nsecond 2\n");
  EXPECT_EQ(recording.TakeText(), "");
}

// The game over's frame tick: the dialog's answer, then the new deal's values, then the tick.
TEST(Recording, PutsTheValuesOfATickBeforeItsLine) {
  Recording recording;
  recording.HighScoreRead(0);
  recording.ClockRead(1000);
  recording.KeyDown(Key::Enter);
  recording.FrameTick();
  // The game over's tick.
  recording.DialogAnswered(DialogAnswer::Again, GameOverState(300, 300));
  recording.HighScoreRead(300);  // what the rules wrote: no line
  recording.ClockRead(1000);     // the same second: no line
  recording.FrameTick();
  recording.FrameTick();
  // The next game over's tick, and the one last frame after "end".
  recording.DialogAnswered(DialogAnswer::End, GameOverState(200, 300));
  recording.FrameTick();
  recording.End();
  EXPECT_EQ(recording.TakeText(),
            "version 1\nstore 0\nclock 1000\nkey Enter\ntick\nanswer again\ntick 2\n"
            "answer end\ntick\nend\n");
  EXPECT_EQ(recording.BestScore(), 300);
}

// A write that did not reach the store, or another program's write: the store line says what the
// rules found, so that kerovan-replay finds it too.
TEST(Recording, GivesTheStoreWhenItHoldsOtherThanTheRulesWrote) {
  Recording recording;
  recording.HighScoreRead(500);
  recording.DialogAnswered(DialogAnswer::Again, GameOverState(900, 900));
  recording.HighScoreRead(500);  // the 900 was not saved
  recording.FrameTick();
  recording.ClockRead(1001);
  recording.HighScoreRead(700);  // changed from outside since
  recording.KeyDown(Key::Enter);
  EXPECT_EQ(recording.TakeText(),
            "version 1\nstore 500\nanswer again\nstore 500\ntick\nclock 1001\nstore 700\n"
            "key Enter\n");
}

TEST(Recording, TakesARunOfTicksCountedSoFarAndSplitsOneTooLongForALine) {
  Recording recording;
  recording.HighScoreRead(0);
  for (int i = 0; i < 3; ++i) recording.FrameTick();
  EXPECT_EQ(recording.TakeText(), "version 1\nstore 0\ntick 3\n");
  for (int64_t i = 0; i < MaxFrameTicksPerLine + 2; ++i) recording.FrameTick();
  for (int64_t i = 0; i < MaxCountdownTicksPerLine + 1; ++i) recording.CountdownTick();
  EXPECT_EQ(recording.TakeText(), "tick 5529600\ntick 2\nsecond 86400\nsecond\n");
}

// D on the title screen: the daily line before the deal's clock, and the version of such runs,
// whether the version line is still waiting or already taken.
TEST(Recording, ARunOfTheDailyDealSaysItsDayAndIsOfItsVersion) {
  Recording waiting;
  waiting.HighScoreRead(0);
  waiting.Daily(1797465600);
  waiting.ClockRead(1797465600);
  waiting.KeyDown(Key::Enter);
  EXPECT_EQ(waiting.Version(), DailyFormatVersion);
  EXPECT_EQ(waiting.TakeText(),
            "version 2\nstore 0\ndaily 2026-12-17\nclock 1797465600\nkey Enter\n");

  Recording taken;
  taken.HighScoreRead(0);
  taken.FrameTick();
  EXPECT_EQ(taken.TakeText(), "version 1\nstore 0\ntick\n");
  EXPECT_EQ(taken.Version(), FormatVersion);
  taken.Daily(1797465600);
  EXPECT_EQ(taken.Version(), DailyFormatVersion);
  EXPECT_EQ(taken.TakeText(), "daily 2026-12-17\n");
}

TEST(Recording, KnowsTheBestGameThatReachedItsGameOver) {
  Recording recording;
  EXPECT_FALSE(recording.BestScore());
  recording.DialogAnswered(DialogAnswer::Again, GameOverState(0, 40));
  EXPECT_EQ(recording.BestScore(), 0);
  recording.DialogAnswered(DialogAnswer::Again, GameOverState(700, 700));
  recording.DialogAnswered(DialogAnswer::Closed, GameOverState(600, 700));
  EXPECT_EQ(recording.BestScore(), 700);
  EXPECT_EQ(recording.TakeText(), "version 1\nanswer again\nanswer again\nanswer close\n");
}

}  // namespace
}  // namespace kerovan::replay
