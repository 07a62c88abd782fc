// Switching the pause and telling those who listen.
#include "platform/Pause.h"

namespace kerovan::platform {

void Pause::Set(bool paused, Clock::time_point now) {
  if (paused == paused_) return;
  // On a resume since_ still holds the pause's start: paused at 10 s and resumed at 13 s, the
  // listeners get 3 s.
  const Clock::duration pausedFor = paused ? Clock::duration::zero() : now - since_;
  paused_ = paused;
  if (paused) since_ = now;
  // A listener must not call Listen or Forget from here, as that changes the vector being walked.
  for (const auto& [id, listener] : listeners_) listener(paused, pausedFor, now);
}

Pause::ListenerId Pause::Listen(Listener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void Pause::Forget(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// The timer is kept by reference, so the returned id must be forgotten before the timer goes.
Pause::ListenerId Pause::Holds(Timer& timer, Timer::Resumption resumption) {
  return Listen([&timer, resumption](bool paused, Clock::duration, Clock::time_point now) {
    if (paused) {
      timer.Hold(now);
    } else {
      timer.Resume(now, resumption);
    }
  });
}

}  // namespace kerovan::platform
