// Deadlines of the message-loop timers.
#include "platform/Timer.h"

namespace kerovan::platform {

void Timer::SetEnabled(bool on, Clock::time_point now) {
  if (on && !enabled_) deadline_ = now + interval_;
  enabled_ = on;
}

void Timer::Restart(Clock::duration firstWait, Clock::time_point now) {
  deadline_ = now + firstWait;
  enabled_ = true;
}

void Timer::Advance(Clock::time_point now) {
  deadline_ += interval_;
  if (deadline_ <= now) deadline_ = now + interval_;
}

}  // namespace kerovan::platform
