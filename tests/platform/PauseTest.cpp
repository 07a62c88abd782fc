// The pause: its state and start, what its listeners hear until they are forgotten, and the timers
// it holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Pause.h"

namespace kerovan::platform {
namespace {

using std::chrono::milliseconds;

const Clock::time_point Origin{std::chrono::seconds(1000)};

TEST(Pause, ListenersHearEachChangeInOrderWithHowLongItLasted) {
  Pause pause;
  std::vector<std::string> heard;
  auto listener = [&](const char* name) {
    return [&heard, name](bool paused, Clock::duration pausedFor, Clock::time_point) {
      heard.push_back(
          std::string(name) + (paused ? " paused" : " resumed after ") +
          (paused ? ""
                  : std::to_string(std::chrono::duration_cast<milliseconds>(pausedFor).count())));
    };
  };
  pause.Listen(listener("first"));
  pause.Listen(listener("second"));
  pause.Set(true, Origin);
  EXPECT_TRUE(pause.Paused());
  EXPECT_EQ(pause.Since(), Origin);
  pause.Set(true, Origin + milliseconds(100));  // already paused: nothing changes
  EXPECT_EQ(pause.Since(), Origin);
  pause.Set(false, Origin + milliseconds(250));
  EXPECT_FALSE(pause.Paused());
  pause.Set(false, Origin + milliseconds(300));
  EXPECT_EQ(heard,
            (std::vector<std::string>{"first paused", "second paused", "first resumed after 250",
                                      "second resumed after 250"}));
}

// The countdown keeps what remained of its second through the pause; the frames start afresh a
// whole interval after the resume; a timer that was off stays off.
TEST(Pause, TheTimersItHoldsStandStillAndGoOnAsTheirResumptionSays) {
  constexpr Clock::duration Second = milliseconds(1000);
  constexpr Clock::duration Frame = std::chrono::microseconds(15625);
  Pause pause;
  Timer countdown(Second), frames(Frame), off(Frame);
  pause.Holds(countdown, Timer::Resumption::Remainder);
  pause.Holds(frames, Timer::Resumption::Afresh);
  pause.Holds(off, Timer::Resumption::Remainder);
  countdown.SetEnabled(true, Origin);
  frames.SetEnabled(true, Origin);

  pause.Set(true, Origin + milliseconds(300));
  const Clock::time_point resumed = Origin + milliseconds(5300);
  EXPECT_FALSE(countdown.Due(resumed) || frames.Due(resumed)) << "a held timer came due";
  pause.Set(false, resumed);
  EXPECT_EQ(countdown.Deadline(), resumed + milliseconds(700));
  EXPECT_EQ(frames.Deadline(), resumed + Frame);
  EXPECT_FALSE(off.Enabled()) << "a timer that was off came on";
}

TEST(Pause, AForgottenListenerHearsNoMore) {
  Pause pause;
  int first = 0, second = 0;
  const Pause::ListenerId id =
      pause.Listen([&](bool, Clock::duration, Clock::time_point) { ++first; });
  pause.Listen([&](bool, Clock::duration, Clock::time_point) { ++second; });
  pause.Set(true, Origin);
  pause.Forget(id);
  pause.Set(false, Origin + milliseconds(10));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace kerovan::platform
