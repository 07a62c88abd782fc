// Xvfb started with -displayfd, so that parallel tests never fight over a display number.
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace kerovan::testing {

namespace {
pid_t Spawn(const std::vector<std::string>& arguments, posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + arguments[0]);
  }
  return pid;
}

// A window can vanish between being listed and being asked about (a program of another test, or
// the game's own error box, closing): the request then fails with BadWindow or BadDrawable, which
// Xlib's default handler turns into the end of the test program. Such a failure only means the
// window is gone, and the call's own result says so (a zero status, no title).
// Any other error ends the program, as Xlib's own handler makes it do.
XErrorHandler defaultErrorHandler = nullptr;

int IgnoreVanishedWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable ||
      error->error_code == BadMatch) {
    return 0;
  }
  return defaultErrorHandler != nullptr ? defaultErrorHandler(display, error) : 0;
}
}  // namespace

// Starts Xvfb and returns the display number it chose, or an empty string when it gave none.
std::string XServer::StartXvfb(int width, int height) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string number;
  char c;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipeFds[0]);
  return number;
}

void XServer::StopXvfb() {
  if (xvfb_ <= 0) return;
  kill(xvfb_, SIGTERM);
  waitpid(xvfb_, nullptr, 0);
  xvfb_ = -1;
}

// The test's own connection stays open while the server lives, so the server never resets under
// the game (Xvfb resets when its last client leaves, and refuses a client connecting meanwhile).
XServer::XServer(int width, int height) {
  std::string number = StartXvfb(width, height);
  if (number.empty()) {
    StopXvfb();
    throw std::runtime_error("Xvfb did not start");
  }
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) {
    // A server left running would hold the test's output open until the test's timeout.
    StopXvfb();
    throw std::runtime_error("cannot connect to Xvfb at " + name_);
  }
  XErrorHandler previous = XSetErrorHandler(IgnoreVanishedWindow);
  if (previous != IgnoreVanishedWindow) defaultErrorHandler = previous;
}

XServer::~XServer() {
  if (display_ != nullptr) XCloseDisplay(display_);
  StopXvfb();
}

Picture XServer::Grab(int x, int y, int width, int height) {
  XImage* image =
      XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("XGetImage failed");
  Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width * height))};
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      picture.pixels[static_cast<size_t>(row * width + col)] =
          static_cast<uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF;
    }
  }
  XDestroyImage(image);
  return picture;
}

// The window's name, set as Latin-1 or as UTF-8 text (an error box sets it as UTF-8).
std::string XServer::Title(unsigned long window) {
  XTextProperty property{};
  if (!XGetWMName(display_, window, &property) || property.value == nullptr) return "";
  std::string title(reinterpret_cast<const char*>(property.value), property.nitems);
  XFree(property.value);
  return title;
}

std::vector<unsigned long> XServer::TopLevelWindows() {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XSync(display_, False);
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
    return {};
  }
  std::vector<unsigned long> windows(children, children + count);
  if (children != nullptr) XFree(children);
  return windows;
}

std::vector<ScreenWindow> XServer::Windows(const std::string& title) {
  std::vector<ScreenWindow> found;
  for (unsigned long window : TopLevelWindows()) {
    XWindowAttributes attributes;
    if (Title(window) != title || !XGetWindowAttributes(display_, window, &attributes)) continue;
    found.push_back({window, attributes.x, attributes.y, attributes.width, attributes.height,
                     attributes.map_state == IsViewable});
  }
  return found;
}

size_t XServer::WindowCount() { return TopLevelWindows().size(); }

void XServer::Xdotool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"xdotool"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  setenv("DISPLAY", name_.c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = Spawn(command, &actions);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
}

void XServer::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"key", "--delay", "30"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Xdotool(arguments);
}

void XServer::KeyToWindow(unsigned long window, const std::string& key) {
  Xdotool({"key", "--window", std::to_string(window), key});
}

void XServer::Click(int x, int y) {
  Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

void XServer::CloseBox(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

void XServer::Resize(unsigned long window, int width, int height) {
  XMoveResizeWindow(display_, window, 0, 0, static_cast<unsigned>(width),
                    static_cast<unsigned>(height));
  XSync(display_, False);
}

unsigned long XServer::OpenOtherWindow(int x, int y, int width, int height) {
  const int screen = DefaultScreen(display_);
  Window window = XCreateSimpleWindow(
      display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
      static_cast<unsigned>(height), 0, BlackPixel(display_, screen), WhitePixel(display_, screen));
  XStoreName(display_, window, "another program");
  XMapWindow(display_, window);
  XSync(display_, False);
  return window;
}

void XServer::Focus(unsigned long window) {
  Xdotool({"windowfocus", "--sync", std::to_string(window)});
}

void XServer::Minimise(unsigned long window) { Xdotool({"windowunmap", std::to_string(window)}); }

void XServer::Restore(unsigned long window) { Xdotool({"windowmap", std::to_string(window)}); }

}  // namespace kerovan::testing
