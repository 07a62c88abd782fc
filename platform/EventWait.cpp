// The X connection is read by SDL only when poll() says it is readable, or when Xlib already holds
// events it read while waiting for a reply (presenting a frame waits for one). An event pushed into
// SDL's queue by another thread writes to the wake-up descriptor: our own pushers call
// WakeMessageLoop once the event is queued; SDL's own (the audio device coming and going) are seen
// by an event watch, which runs just before SDL queues the event, so in a rare race the woken loop
// finds nothing yet and the event waits for the next timer, or at most a second.
#include "platform/EventWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace kerovan::platform {

namespace {

// How soon SDL reads the window system again when nothing wakes the wait.
constexpr auto LookWhenQuiet = std::chrono::seconds(1);

bool TakeEvent(SDL_Event& event) {
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1;
}

bool SdlWait(SDL_Event& event, int timeoutMs) {
  if (timeoutMs < 0) return SDL_WaitEvent(&event) == 1;
  if (timeoutMs == 0) return SDL_PollEvent(&event) == 1;
  return SDL_WaitEventTimeout(&event, timeoutMs) == 1;
}

SDL_threadID mainThread = 0;
std::atomic<int> wakeDescriptor{-1};

}  // namespace

void WakeMessageLoop() {
  const int wake = wakeDescriptor.load();
  if (wake < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(wake, &one, sizeof one);
}

EventWait::~EventWait() {
  if (wake_ < 0) return;
  SDL_DelEventWatch(WakeOnOtherThreadsEvents, nullptr);
  wakeDescriptor = -1;
  close(wake_);
}

void EventWait::Start() {
  if (wake_ >= 0) return;
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_ < 0) return;  // SDL's wait then
  mainThread = SDL_ThreadID();
  wakeDescriptor = wake_;
  SDL_AddEventWatch(WakeOnOtherThreadsEvents, nullptr);
}

int EventWait::WakeOnOtherThreadsEvents(void*, SDL_Event*) {
  if (SDL_ThreadID() != mainThread) WakeMessageLoop();
  return 1;
}

bool EventWait::Next(SDL_Event& event, int timeoutMs, SDL_Window* window) {
  if (wake_ < 0 || !FindConnection(window)) return SdlWait(event, timeoutMs);
  if (TakeEvent(event)) return true;
  const Clock::time_point now = Clock::now();
  if (now < nextLook_ && !XHasEvents()) {
    const int untilLook = MillisecondsUntil(nextLook_, now);
    const int wait = timeoutMs < 0 ? untilLook : std::min(timeoutMs, untilLook);
    if (!Sleep(wait) && wait == timeoutMs) return false;
  }
  SDL_PumpEvents();
  nextLook_ = Clock::now() + LookWhenQuiet;
  return TakeEvent(event);
}

bool EventWait::FindConnection(SDL_Window* window) {
  if (looked_) return display_ != nullptr;
  if (window == nullptr) return false;
  looked_ = true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display_ = info.info.x11.display;
    connection_ = ConnectionNumber(display_);
  }
  return display_ != nullptr;
}

// Sends what SDL left in Xlib's output buffer, then looks for events: on the connection, and those
// Xlib read off it while it waited for a reply.
bool EventWait::XHasEvents() { return XEventsQueued(display_, QueuedAfterFlush) > 0; }

bool EventWait::Sleep(int timeoutMs) {
  pollfd watched[2] = {{connection_, POLLIN, 0}, {wake_, POLLIN, 0}};
  const int ready = poll(watched, 2, timeoutMs);
  // A failing connection is left to SDL's reading of it, which reports it.
  if (ready < 0) return true;
  if ((watched[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t read = ::read(wake_, &count, sizeof count);
  }
  return ready > 0;
}

}  // namespace kerovan::platform
