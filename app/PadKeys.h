// A game controller read through the table of controls: a button or a lean of the left stick does
// what its row says in the context of the moment, once per push; one whose row repeats goes on at
// the keyboard's repeat pace while held. Held buttons win over the stick.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "app/Controls.h"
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
  // `context` is asked at each push; `act` carries out each push and repeat; `mayRepeat` is asked
  // before each repeat (no repeats while a dialog has the input).
  PadKeys(platform::Application& app, const Controls& controls, std::function<Context()> context,
          std::function<void(const Action&)> act, std::function<bool()> mayRepeat);
  ~PadKeys();
  PadKeys(const PadKeys&) = delete;
  PadKeys& operator=(const PadKeys&) = delete;

  void SetPace(const platform::RepeatPace& pace) {
    pace_ = pace;
    repeat_.SetInterval(pace.interval);
  }
  void Button(const SDL_ControllerButtonEvent& button);
  void Axis(const SDL_ControllerAxisEvent& axis);
  // Forgets what is held and stops the repeat (the releases go elsewhere, or mean nothing while the
  // game is paused).
  void LetGo();

 private:
  struct Held {
    Input input;
    Action action;
  };
  void Steer();
  void Repeat();

  platform::Application& app_;
  const Controls& controls_;
  std::function<Context()> context_;
  std::function<void(const Action&)> act_;
  std::function<bool()> mayRepeat_;
  platform::RepeatPace pace_;
  platform::Timer repeat_{pace_.interval};
  std::optional<Held> button_;       // the last button pushed whose row repeats, while held
  std::optional<Action> stick_;      // what the stick's lean does, while its row repeats
  int32_t lean_ = 0;                 // the stick's lean that counts: -1 left or up, 0 none, +1
  Device leanAxis_ = Device::Stick;  // the axis of that lean (Stick or StickUpDown)
  std::optional<Action> repeating_;
};

}  // namespace kerovan::app
