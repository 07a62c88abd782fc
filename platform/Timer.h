// A timer in the manner of the old class library: an interval, `Enabled` and an `onTimer` handler.
// It has no thread of its own: the application's message loop waits for the earliest deadline of
// the enabled timers and calls the handler there.
#pragma once

#include <chrono>
#include <functional>

namespace kerovan::platform {

using Clock = std::chrono::steady_clock;

class Timer {
 public:
  explicit Timer(Clock::duration interval) : interval_(interval) {}

  Clock::duration Interval() const { return interval_; }
  // Takes effect from the next tick on.
  void SetInterval(Clock::duration interval) { interval_ = interval; }
  bool Enabled() const { return enabled_; }
  Clock::time_point Deadline() const { return deadline_; }

  // Switching on a timer that is off starts a fresh interval from `now`; switching on a timer
  // that already runs changes nothing, so its rhythm is kept.
  void SetEnabled(bool on, Clock::time_point now = Clock::now());
  // Switches the timer on afresh with its first tick `firstWait` from `now`, later ticks one
  // interval apart (a key's repeat: a longer wait, then a steady pace).
  void Restart(Clock::duration firstWait, Clock::time_point now = Clock::now());

  bool Due(Clock::time_point now) const { return enabled_ && deadline_ <= now; }

  // Called by the loop just before it runs the handler of a due timer: the next deadline is one
  // interval after this one, so ticks keep a fixed rhythm; after a stall longer than an interval
  // (a pause, a slow handler) the next tick is one interval from now: missed ticks are dropped.
  void Advance(Clock::time_point now);

  std::function<void()> onTimer;

 private:
  Clock::duration interval_;
  bool enabled_ = false;
  Clock::time_point deadline_{};
};

}  // namespace kerovan::platform
