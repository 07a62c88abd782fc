// The gate asks the game's pause: while it holds, only Esc reaches the rules and the recording;
// the keys held back are gone, not kept for later; after the resume every key passes again.
#include <gtest/gtest.h>

#include <string>

#include "app/RulesGate.h"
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

}  // namespace
}  // namespace kerovan::app
