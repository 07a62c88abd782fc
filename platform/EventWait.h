// Waiting for the next event with the thread asleep, cheaply. SDL's own wait reads the window
// system's connection a dozen times on every wake-up, even when the wake-up is only the frame
// timer's; sixty-four times a second that was most of what the title screen cost. On X this wait
// sleeps in poll() on the X connection and on a wake-up descriptor of its own, and lets SDL read
// the window system only when there is something to read (or once a second, for SDL's own periodic
// work: keeping the screen saver off). Other systems keep SDL's wait.
#pragma once

#include "platform/Timer.h"

union SDL_Event;
struct SDL_Window;
struct _XDisplay;

namespace kerovan::platform {

// Wakes the wait from another thread, once the event it is to see is in SDL's queue.
void WakeMessageLoop();

class EventWait {
 public:
  EventWait() = default;
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // After SDL's video has started: events pushed by other threads wake the wait from now on.
  void Start();
  // Waits at most `timeoutMs` (for ever when negative) for one event; `window` is any window of
  // the program, through which the X connection is found (none yet: SDL's wait).
  bool Next(SDL_Event& event, int timeoutMs, SDL_Window* window);

 private:
  bool FindConnection(SDL_Window* window);
  bool XHasEvents();
  // Sleeps until the X connection or the wake-up descriptor is readable or `timeoutMs` is over;
  // false when it is over.
  bool Sleep(int timeoutMs);
  static int WakeOnOtherThreadsEvents(void* wait, SDL_Event* event);

  _XDisplay* display_ = nullptr;
  int connection_ = -1;
  int wake_ = -1;                 // none until Start: SDL's wait
  bool looked_ = false;           // for the X connection, whatever was found
  Clock::time_point nextLook_{};  // SDL reads X then, unless X wakes the wait first
};

}  // namespace kerovan::platform
