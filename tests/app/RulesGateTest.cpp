// The gate asks the game's pause: while it holds, only Esc reaches the rules and the recording;
// the keys held back are gone, not kept for later; after the resume every key passes again. The
// mouse passes as keys: an aim as the Left or Right keys at the next frame tick, only the last one
// counting, and a click after an aim held until just after that tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/RulesGate.h"
#include "core/Aim.h"
#include "core/SilentShell.h"
#include "platform/Pause.h"

namespace kerovan::app {
namespace {

TEST(RulesGate, WhileThePauseHoldsOnlyEscPassesAndNothingElseIsRecorded) {
  SilentShell shell;
  NullPainter painter;
  platform::Pause pause;
  RulesGate gate(shell, painter, &pause);
  replay::Recording recording;
  gate.Record(&recording);
  gate.CreateMainWindow();
  gate.KeyDown(Key::Enter);
  gate.FrameTick();
  const int32_t cannon = gate.State().CannonX;
  recording.TakeText();

  pause.Set(true);
  for (const uint16_t key : {Key::Left, Key::Space, Key::Enter, Key::Z}) gate.KeyDown(key);
  EXPECT_EQ(gate.State().CannonX, cannon) << "a key reached the rules while paused";
  EXPECT_EQ(gate.State().ShotFlying, 0) << "a key reached the rules while paused";
  EXPECT_EQ(recording.TakeText(), "") << "a held key was recorded";

  pause.Set(false);
  gate.KeyDown(Key::Left);
  EXPECT_NE(gate.State().CannonX, cannon) << "keys do not pass after the resume";
  EXPECT_EQ(recording.TakeText(), "key Left\n") << "the held keys came through after the resume";

  pause.Set(true);
  gate.KeyDown(Key::Esc);
  EXPECT_EQ(gate.State().Closed, 1) << "Esc did not end the run while paused";
  EXPECT_EQ(recording.TakeText(), "key Esc\n");
}

// A gate whose game has dealt its first board, with nothing recorded yet.
struct GameAtTheGate {
  GameAtTheGate() {
    gate.Record(&recording);
    gate.CreateMainWindow();
    gate.KeyDown(Key::Enter);
    gate.FrameTick();
    recording.TakeText();
  }
  SilentShell shell;
  NullPainter painter;
  platform::Pause pause;
  RulesGate gate{shell, painter, &pause};
  replay::Recording recording;
};

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Two aims and a click before one tick: the cannon goes to the last column aimed at by the rules'
// own keys before the tick, the fire follows the tick, and the shot leaves from that column. The
// recording holds nothing but keys and ticks, which give the rules alone the same game.
TEST(RulesGate, AClickAfterAnAimFiresAfterTheNextTickFromTheColumnAimedAt) {
  GameAtTheGate at;
  const int32_t start = CannonColumn(at.gate.State().CannonX);
  ASSERT_EQ(start, 6);
  at.gate.Aim(1);
  at.gate.Aim(9);
  at.gate.Click(Key::Space);
  EXPECT_EQ(CannonColumn(at.gate.State().CannonX), start) << "the aim did not wait for the tick";
  EXPECT_EQ(at.gate.State().ShotFlying, 0) << "the click did not wait for the tick";
  EXPECT_EQ(at.recording.TakeText(), "");

  at.gate.FrameTick();
  EXPECT_EQ(CannonColumn(at.gate.State().CannonX), 9);
  EXPECT_EQ(at.gate.State().ShotFlying, 1);
  at.gate.FrameTick();
  EXPECT_EQ(at.gate.State().ShotX, at.gate.State().Cells[0][9].X)
      << "the shot does not fly up column 9";
  const std::string recorded = at.recording.TakeText();
  EXPECT_EQ(recorded, Lines({"key Left", "key Left", "key Left", "tick", "key Space", "tick"}))
      << "not the keys the aim stands for";

  SilentShell shell;
  NullPainter painter;
  Game twin(shell, painter);
  twin.CreateMainWindow();
  twin.KeyDown(Key::Enter);
  twin.FrameTick();
  for (int i = 0; i < 3; ++i) twin.KeyDown(Key::Left);
  twin.FrameTick();
  twin.KeyDown(Key::Space);
  twin.FrameTick();
  EXPECT_EQ(twin.State(), at.gate.State()) << "the keys alone make another game";
}

// Aimed rightwards the keys are Right; a click with no aim waiting fires at once; a click is one
// shot however many ticks follow; an aim where the cannon stands gives no key.
TEST(RulesGate, AnAimRightwardsIsRightKeysAndAClickWithNoAimFiresAtOnceAndOnce) {
  GameAtTheGate at;
  at.gate.Aim(0);
  at.gate.FrameTick();
  EXPECT_EQ(at.gate.State().CannonX, CannonXFor(0));
  EXPECT_EQ(at.recording.TakeText(), Lines({"key Right", "key Right", "key Right", "key Right",
                                            "key Right", "key Right", "tick"}));
  const int32_t deck = at.gate.State().DeckIndex;
  at.gate.Click(Key::Space);
  EXPECT_EQ(at.gate.State().ShotFlying, 1) << "a click with no aim waiting was held";
  for (int i = 0; i < 5; ++i) at.gate.FrameTick();
  EXPECT_EQ(at.gate.State().DeckIndex, deck + 1) << "one click fired more than once";
  at.gate.Aim(0);
  at.gate.FrameTick();
  EXPECT_EQ(at.recording.TakeText(), Lines({"key Space", "tick 6"}));
}

// Off a game (the title screen) an aim gives the rules nothing; the Enter that follows starts the
// game from the cannon's own place.
TEST(RulesGate, AnAimOffAGameGivesTheRulesNothing) {
  SilentShell shell;
  NullPainter painter;
  RulesGate gate(shell, painter);
  replay::Recording recording;
  gate.Record(&recording);
  gate.CreateMainWindow();
  recording.TakeText();
  gate.Aim(12);
  gate.FrameTick();
  gate.Click(Key::Enter);
  gate.FrameTick();
  EXPECT_EQ(gate.State().Playing, 1) << "the click did not start the game";
  EXPECT_EQ(CannonColumn(gate.State().CannonX), 6);
  EXPECT_EQ(recording.TakeText(), Lines({"tick", "key Enter", "tick"}));
}

}  // namespace
}  // namespace kerovan::app
