// Space as a key event sent to one window.
#include "SpaceKey.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <stdexcept>

namespace kerovan::testing {

// Holds one X connection from construction to destruction and sends synthetic key events over it.
// A failed open throws, so the destructor never runs with a null display.
SpaceKey::SpaceKey(const std::string& display, unsigned long window)
    : display_(XOpenDisplay(display.c_str())), window_(window) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the X display " + display);
}

SpaceKey::~SpaceKey() { XCloseDisplay(display_); }

void SpaceKey::Press() {
  XKeyEvent key{};
  key.display = display_;
  key.window = window_;
  key.root = DefaultRootWindow(display_);
  key.same_screen = True;
  key.keycode = XKeysymToKeycode(display_, XK_space);
  for (int type : {KeyPress, KeyRelease}) {
    key.type = type;
    XEvent event{};
    event.xkey = key;
    XSendEvent(display_, window_, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  // XSendEvent only queues the events in Xlib's buffer; without the flush they could wait there
  // after Press returns.
  XFlush(display_);
}

}  // namespace kerovan::testing
