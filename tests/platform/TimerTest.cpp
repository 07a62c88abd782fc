// Timer deadlines: a fixed rhythm while the loop keeps up, no catch-up after a stall, a restart
// with a first wait of its own, and switching on a running timer keeps its rhythm.
#include <gtest/gtest.h>

#include "platform/Timer.h"

namespace kerovan::platform {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point T0{std::chrono::seconds(1000)};
constexpr Clock::duration Period = microseconds(15625);

TEST(Timer, IsDueOneIntervalAfterBeingSwitchedOn) {
  Timer timer(Period);
  EXPECT_FALSE(timer.Due(T0 + milliseconds(100)));
  timer.SetEnabled(true, T0);
  EXPECT_FALSE(timer.Due(T0 + Period - microseconds(1)));
  EXPECT_TRUE(timer.Due(T0 + Period));
  timer.SetEnabled(false, T0);
  EXPECT_FALSE(timer.Due(T0 + Period * 5));
}

TEST(Timer, KeepsAFixedRhythmWhenTicksRunLate) {
  Timer timer(Period);
  timer.SetEnabled(true, T0);
  // Each tick is handled 2 ms late; the deadlines stay on the grid, so the late ticks do not add
  // up.
  for (int i = 1; i <= 10; ++i) timer.Advance(T0 + Period * i + milliseconds(2));
  EXPECT_EQ(timer.Deadline(), T0 + Period * 11);
}

TEST(Timer, DropsMissedTicksAfterAStall) {
  Timer timer(Period);
  timer.SetEnabled(true, T0);
  Clock::time_point afterPause = T0 + milliseconds(800);
  timer.Advance(afterPause);
  EXPECT_EQ(timer.Deadline(), afterPause + Period);
}

TEST(Timer, SwitchingOnARunningTimerKeepsItsDeadline) {
  Timer timer(Period);
  timer.SetEnabled(true, T0);
  timer.SetEnabled(true, T0 + milliseconds(10));
  EXPECT_EQ(timer.Deadline(), T0 + Period);
  timer.SetEnabled(false, T0 + milliseconds(10));
  timer.SetEnabled(true, T0 + milliseconds(10));
  EXPECT_EQ(timer.Deadline(), T0 + milliseconds(10) + Period);
}

// A key's repeat: the first tick after the longer wait, then one interval apart, also when the
// timer was already running on another rhythm.
TEST(Timer, RestartWaitsItsFirstWaitThenKeepsTheInterval) {
  Timer timer(milliseconds(40));
  timer.SetEnabled(true, T0);
  timer.Restart(milliseconds(660), T0 + milliseconds(25));
  EXPECT_FALSE(timer.Due(T0 + milliseconds(684)));
  EXPECT_TRUE(timer.Due(T0 + milliseconds(685)));
  timer.Advance(T0 + milliseconds(686));
  EXPECT_EQ(timer.Deadline(), T0 + milliseconds(725));
}

}  // namespace
}  // namespace kerovan::platform
