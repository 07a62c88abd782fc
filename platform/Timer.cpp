// Deadlines of the message-loop timers.
#include "platform/Timer.h"

namespace kerovan::platform {

int MillisecondsUntil(Clock::time_point deadline, Clock::time_point now) {
  if (deadline <= now) return 0;
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
  // A wait of 1200 microseconds gives (1200 + 999) / 1000 = 2, and one of exactly 2000 gives 2 as
  // well.
  return static_cast<int>((micros + 999) / 1000);
}

void Timer::SetEnabled(bool on, Clock::time_point now) {
  if (on && !enabled_) deadline_ = now + interval_;
  enabled_ = on;
  remainder_.reset();
}

void Timer::Restart(Clock::duration firstWait, Clock::time_point now) {
  deadline_ = now + firstWait;
  enabled_ = true;
  remainder_.reset();
}

void Timer::Hold(Clock::time_point now) {
  if (!enabled_) return;
  // A tick already overdue is kept as a zero wait, so it is due as soon as the timer resumes.
  remainder_ = deadline_ > now ? deadline_ - now : Clock::duration::zero();
  // Cleared directly, because SetEnabled would drop the remainder just stored.
  enabled_ = false;
}

void Timer::Resume(Clock::time_point now, Resumption resumption) {
  if (!remainder_) return;
  Restart(resumption == Resumption::Afresh ? interval_ : *remainder_, now);
}

void Timer::Advance(Clock::time_point now) {
  deadline_ += interval_;
  // With a 100 ms interval and a deadline at 1000, a call at 1030 gives 1100, one at 1250 gives
  // 1350.
  if (deadline_ <= now) deadline_ = now + interval_;
}

}  // namespace kerovan::platform
