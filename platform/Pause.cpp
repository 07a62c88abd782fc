// Switching the pause and telling those who listen.
#include "platform/Pause.h"

namespace kerovan::platform {

void Pause::Set(bool paused, Clock::time_point now) {
  if (paused == paused_) return;
  const Clock::duration pausedFor = paused ? Clock::duration::zero() : now - since_;
  paused_ = paused;
  if (paused) since_ = now;
  for (const Listener& listener : listeners_) listener(paused, pausedFor, now);
}

}  // namespace kerovan::platform
