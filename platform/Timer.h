// A message-loop timer: an interval, switched on and off, and an `onTimer` handler. It has no
// thread of its own: the application's message loop waits for the earliest deadline of the enabled
// timers and calls the handler there.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace kerovan::platform {

using Clock = std::chrono::steady_clock;

// Whole milliseconds from `now` until `deadline`, rounded up so that a wait never ends before it;
// 0 once it has passed.
int MillisecondsUntil(Clock::time_point deadline, Clock::time_point now);

class Timer {
 public:
  explicit Timer(Clock::duration interval) : interval_(interval) {}

  Clock::duration Interval() const { return interval_; }
  // Takes effect from the next tick on.
  void SetInterval(Clock::duration interval) { interval_ = interval; }
  bool Enabled() const { return enabled_; }
  Clock::time_point Deadline() const { return deadline_; }

  // Switching on a timer that is off starts a fresh interval from `now`; switching on a timer
  // that already runs changes nothing, so its rhythm is kept. Either way a hold is forgotten.
  void SetEnabled(bool on, Clock::time_point now = Clock::now());
  // Switches the timer on afresh with its first tick `firstWait` from `now`, later ticks one
  // interval apart (a key's repeat: a longer wait, then a steady pace).
  void Restart(Clock::duration firstWait, Clock::time_point now = Clock::now());

  // Hold switches a running timer off and keeps what remained of its interval at `now`; a timer
  // that is off is left as it is. Resume switches a held timer on again with its first tick that
  // remainder from `now`, so that a hold takes nothing from the interval it fell into (or, Afresh,
  // a whole interval from `now`); a timer that was not held is left as it is. (Whether the game is
  // paused is the pause's to say, platform/Pause.h, which holds the timers that stand still.)
  enum class Resumption { Remainder, Afresh };
  void Hold(Clock::time_point now = Clock::now());
  void Resume(Clock::time_point now = Clock::now(), Resumption resumption = Resumption::Remainder);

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
  std::optional<Clock::duration> remainder_;  // of the interval a hold fell into, while held
};

}  // namespace kerovan::platform
