// A game controller as the keys of the game: the d-pad and the left stick move the cannon one
// column per push and repeat while held, at the keyboard's repeat pace; the south and east face
// buttons fire; Start is Enter.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Timer.h"
#include "platform/XDesktop.h"

struct SDL_ControllerButtonEvent;
struct SDL_ControllerAxisEvent;

namespace kerovan::platform {
class Application;
}

namespace kerovan::app {

// How far the stick must lean before it counts, of 32767.
constexpr int StickDeadZone = 8000;

class PadKeys {
 public:
  // `press` receives the virtual-key code of each press and repeat; `mayRepeat` is asked before
  // each repeat (no repeats while a dialog has the input).
  PadKeys(platform::Application& app, std::function<void(uint16_t)> press,
          std::function<bool()> mayRepeat);
  ~PadKeys();
  PadKeys(const PadKeys&) = delete;
  PadKeys& operator=(const PadKeys&) = delete;

  void SetPace(const platform::RepeatPace& pace) {
    pace_ = pace;
    repeat_.SetInterval(pace.interval);
  }
  void Button(const SDL_ControllerButtonEvent& button);
  void Axis(const SDL_ControllerAxisEvent& axis);
  // Forgets the held directions and stops their repeat (their release goes elsewhere, or nowhere
  // while the game is paused).
  void LetGo();

 private:
  void Steer();
  void Repeat();

  platform::Application& app_;
  std::function<void(uint16_t)> press_;
  std::function<bool()> mayRepeat_;
  platform::RepeatPace pace_;
  platform::Timer repeat_{pace_.interval};
  // Directions: -1 left, 0 none, +1 right.
  int dpad_ = 0;
  int stick_ = 0;
  int held_ = 0;
};

}  // namespace kerovan::app
