// Timer deadlines: a fixed rhythm while the loop keeps up, no catch-up after a stall, a restart
// with a first wait of its own, switching on a running timer keeps its rhythm, and a hold keeps
// what remained of the interval it fell into (or resumes afresh).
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

// The countdown's second across a pause: 300 ms of it had gone, so 700 ms are left after the
// resume, however long the pause was; then the interval's rhythm again.
TEST(Timer, AHoldKeepsWhatRemainedOfTheInterval) {
  constexpr Clock::duration Second = milliseconds(1000);
  for (Clock::duration pause :
       {Clock::duration{}, Clock::duration{milliseconds(1)}, Clock::duration{milliseconds(4500)}}) {
    Timer timer(Second);
    timer.SetEnabled(true, T0);
    timer.Hold(T0 + milliseconds(300));
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(timer.Due(T0 + milliseconds(300) + pause + Second * 2)) << "due while paused";
    const Clock::time_point resumed = T0 + milliseconds(300) + pause;
    timer.Resume(resumed);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_FALSE(timer.Due(resumed + milliseconds(699)));
    EXPECT_TRUE(timer.Due(resumed + milliseconds(700)));
    timer.Advance(resumed + milliseconds(700));
    EXPECT_EQ(timer.Deadline(), resumed + milliseconds(1700));
  }
}

// The frames after a pause start afresh: a whole interval after the resume, whatever remained.
TEST(Timer, AResumeAfreshWaitsAWholeInterval) {
  Timer timer(Period);
  timer.SetEnabled(true, T0);
  timer.Hold(T0 + milliseconds(10));
  timer.Resume(T0 + milliseconds(900), Timer::Resumption::Afresh);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Deadline(), T0 + milliseconds(900) + Period);
}

// A timer that was off stays off through a hold and its resume; one switched off or on while
// held forgets the hold.
TEST(Timer, OnlyARunningTimerIsHeldAndSwitchingItForgetsTheHold) {
  Timer off(Period);
  off.Hold(T0);
  off.Resume(T0 + milliseconds(5));
  EXPECT_FALSE(off.Enabled());

  Timer stopped(Period);
  stopped.SetEnabled(true, T0);
  stopped.Hold(T0 + milliseconds(5));
  stopped.SetEnabled(false, T0 + milliseconds(6));
  stopped.Resume(T0 + milliseconds(7));
  EXPECT_FALSE(stopped.Enabled()) << "a timer switched off while held came back";

  Timer restarted(Period);
  restarted.SetEnabled(true, T0);
  restarted.Hold(T0 + milliseconds(5));
  restarted.SetEnabled(true, T0 + milliseconds(100));
  restarted.Resume(T0 + milliseconds(200));
  EXPECT_EQ(restarted.Deadline(), T0 + milliseconds(100) + Period) << "the hold was resumed";
}

// A timer already past its deadline when held fires at once on the resume, once.
TEST(Timer, AnOverdueTimerFiresRightAfterTheResume) {
  Timer timer(Period);
  timer.SetEnabled(true, T0);
  timer.Hold(T0 + Period + milliseconds(3));
  timer.Resume(T0 + milliseconds(900));
  EXPECT_TRUE(timer.Due(T0 + milliseconds(900)));
  timer.Advance(T0 + milliseconds(900));
  EXPECT_EQ(timer.Deadline(), T0 + milliseconds(900) + Period);
}

}  // namespace
}  // namespace kerovan::platform
