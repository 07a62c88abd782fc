// Deadlines of the message-loop timers.
#include "platform/Timer.h"

namespace kerovan::platform {

int MillisecondsUntil(Clock::time_point deadline, Clock::time_point now) {
  if (deadline <= now) return 0;
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
  return static_cast<int>((micros + 999) / 1000);
}

void Timer::SetEnabled(bool on, Clock::time_point now) {
  if (on && !enabled_) deadline_ = now + interval_;
  enabled_ = on;
  paused_ = false;
}

void Timer::Restart(Clock::duration firstWait, Clock::time_point now) {
  deadline_ = now + firstWait;
  enabled_ = true;
  paused_ = false;
}

void Timer::Pause(Clock::time_point now) {
  if (!enabled_) return;
  remainder_ = deadline_ > now ? deadline_ - now : Clock::duration::zero();
  enabled_ = false;
  paused_ = true;
}

void Timer::Resume(Clock::time_point now) {
  if (!paused_) return;
  Restart(remainder_, now);
}

void Timer::Advance(Clock::time_point now) {
  deadline_ += interval_;
  if (deadline_ <= now) deadline_ = now + interval_;
}

}  // namespace kerovan::platform
