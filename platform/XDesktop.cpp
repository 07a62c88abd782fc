// The keyboard's repeat pace from the X keyboard extension, and the window manager's presence from
// the root window's _NET_SUPPORTING_WM_CHECK property.
#include "platform/XDesktop.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>

namespace kerovan::platform {

namespace {
bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL requires the caller to fill in the version before the query, which fails without it.
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

bool HasWindowManager(Display* display) {
  // True asks only for an atom that exists already: if no client ever named it, no window manager
  // can have set the property.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                  XA_WINDOW, &type, &format, &count, &after, &value);
  // Xlib allocates the value, so it is freed on every path; only its type and count are used.
  if (value != nullptr) XFree(value);
  // A root window without the property also answers Success, but with type None and no items, so
  // the status alone proves nothing.
  return status == Success && type == XA_WINDOW && count == 1;
}
}  // namespace

RepeatPace KeyboardRepeatPace(SDL_Window* window) {
  RepeatPace pace;
  SDL_SysWMinfo info;
  if (!X11Info(window, info)) return pace;
  unsigned delay = 0, interval = 0;
  // Both values are taken or neither, so a zero never reaches the caller and a default is never
  // mixed with a server's value.
  if (XkbGetAutoRepeatRate(info.info.x11.display, XkbUseCoreKbd, &delay, &interval) && delay > 0 &&
      interval > 0) {
    pace.delay = std::chrono::milliseconds(delay);
    pace.interval = std::chrono::milliseconds(interval);
  }
  return pace;
}

bool PlaceWhereUnmanaged(SDL_Window* window, const SDL_Rect& area) {
  SDL_SysWMinfo info;
  if (!X11Info(window, info) || HasWindowManager(info.info.x11.display)) return false;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, area.x, area.y,
                    static_cast<unsigned>(area.w), static_cast<unsigned>(area.h));
  // Xlib buffers requests; the flush sends this one now instead of at some later call.
  XFlush(info.info.x11.display);
  return true;
}

}  // namespace kerovan::platform
