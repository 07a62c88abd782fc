// The pause: its state and start, and what its listeners hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Pause.h"

namespace kerovan::platform {
namespace {

using std::chrono::milliseconds;

const Clock::time_point T0{std::chrono::seconds(1000)};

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
  pause.Set(true, T0);
  EXPECT_TRUE(pause.Paused());
  EXPECT_EQ(pause.Since(), T0);
  pause.Set(true, T0 + milliseconds(100));  // already paused: nothing changes
  EXPECT_EQ(pause.Since(), T0);
  pause.Set(false, T0 + milliseconds(250));
  EXPECT_FALSE(pause.Paused());
  pause.Set(false, T0 + milliseconds(300));
  EXPECT_EQ(heard,
            (std::vector<std::string>{"first paused", "second paused", "first resumed after 250",
                                      "second resumed after 250"}));
}

}  // namespace
}  // namespace kerovan::platform
