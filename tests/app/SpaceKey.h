// The fire key sent straight to a window through a connection of the test's own: unlike xdotool,
// which takes tens of milliseconds to start, the key is on its way when Press() returns, so the
// moment of the key is known to within a few milliseconds.
#pragma once

#include <string>

struct _XDisplay;

namespace kerovan::testing {

class SpaceKey {
 public:
  SpaceKey(const std::string& display, unsigned long window);  // throws std::runtime_error
  ~SpaceKey();
  SpaceKey(const SpaceKey&) = delete;
  SpaceKey& operator=(const SpaceKey&) = delete;

  void Press();  // a press and a release of Space

 private:
  _XDisplay* display_;
  unsigned long window_;
};

}  // namespace kerovan::testing
