// The game's pause, held here and nowhere else: whether the game stands still, and since when. The
// gate to the rules, the timers, the sound and the picture over the stage ask it; what must act at
// the moment it changes (a timer keeping what remained of its interval, the mixer holding its
// channels) listens.
#pragma once

#include <functional>
#include <vector>

#include "platform/Timer.h"

namespace kerovan::platform {

class Pause {
 public:
  // Told of each change, in the order the listeners were added: paused, or resumed after
  // `pausedFor`; `now` is the moment of the change.
  using Listener =
      std::function<void(bool paused, Clock::duration pausedFor, Clock::time_point now)>;

  bool Paused() const { return paused_; }
  // When the pause began; only meaningful while paused.
  Clock::time_point Since() const { return since_; }

  // Pauses or resumes; setting the state it is already in changes nothing and tells no one.
  void Set(bool paused, Clock::time_point now = Clock::now());
  void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }

 private:
  bool paused_ = false;
  Clock::time_point since_{};
  std::vector<Listener> listeners_;
};

}  // namespace kerovan::platform
