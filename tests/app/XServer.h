// A private X server for end-to-end tests: Xvfb on a display number it picks itself, screen
// read-back with XGetImage, keys through XTest (xdotool), and the windows on the screen.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct _XDisplay;

namespace kerovan::testing {

struct ScreenWindow {
  unsigned long id = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;
};

// A picture read from the screen: 0xRRGGBB per pixel, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

class XServer {
 public:
  // Starts Xvfb with a screen of `width` x `height` x 24 and connects; throws std::runtime_error.
  explicit XServer(int width = 1280, int height = 1024);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& DisplayName() const { return name_; }

  Picture Grab(int x, int y, int width, int height);
  // The top-level windows with this title, mapped or not.
  std::vector<ScreenWindow> Windows(const std::string& title);
  // All top-level windows, whatever their titles, mapped or not.
  size_t WindowCount();

  // Keys by their X names ("Return", "space", "x", "Left"), through XTest to the focused window.
  void Keys(const std::vector<std::string>& keys);
  // A key sent to one window (a message box that has no focus).
  void KeyToWindow(unsigned long window, const std::string& key);
  void Click(int x, int y);
  // What a window manager sends when the close box of `window` is clicked.
  void CloseBox(unsigned long window);
  // What a window manager does to maximise `window`: gives it the size of the work area.
  void Resize(unsigned long window, int width, int height);

  // A small window of another X client (the test's own connection), shown at (x, y).
  unsigned long OpenOtherWindow(int x, int y, int width, int height);
  // The keyboard focus to `window`, as a click into another program's window gives it.
  void Focus(unsigned long window);
  // Takes `window` off the screen, as minimising it does, and shows it again.
  void Minimise(unsigned long window);
  void Restore(unsigned long window);

 private:
  std::string StartXvfb(int width, int height);
  void StopXvfb();
  void Xdotool(const std::vector<std::string>& arguments);
  std::vector<unsigned long> TopLevelWindows();
  std::string Title(unsigned long window);

  pid_t xvfb_ = -1;
  std::string name_;
  _XDisplay* display_ = nullptr;
};

}  // namespace kerovan::testing
