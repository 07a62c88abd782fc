// The game's pause, held here and nowhere else: whether the game stands still, and since when. The
// gate to the rules, the timers, the sound and the picture over the stage ask it; what must act at
// the moment it changes (a timer keeping what remained of its interval, the mixer holding its
// channels) listens.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Timer.h"

namespace kerovan::platform {

class Pause {
 public:
  // Told of each change, in the order the listeners were added: paused, or resumed after
  // `pausedFor`; `now` is the moment of the change.
  using Listener =
      std::function<void(bool paused, Clock::duration pausedFor, Clock::time_point now)>;
  using ListenerId = size_t;

  bool Paused() const { return paused_; }
  // When the pause began; only meaningful while paused.
  Clock::time_point Since() const { return since_; }

  // Pauses or resumes; setting the state it is already in changes nothing and tells no one.
  void Set(bool paused, Clock::time_point now = Clock::now());
  // A listener is told until it is forgotten (a listener that goes before the pause forgets
  // itself).
  ListenerId Listen(Listener listener);
  void Forget(ListenerId id);

  // `timer` stands still while the game is paused: held at the pause with what remained of its
  // interval, and running again at the resume as `resumption` says.
  ListenerId Holds(Timer& timer, Timer::Resumption resumption);

 private:
  bool paused_ = false;
  Clock::time_point since_{};
  ListenerId nextId_ = 0;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
};

}  // namespace kerovan::platform
