// Game controller buttons and the left stick turned into the game's key presses, with the repeat
// of a held direction kept by a message-loop timer.
#include "app/PadKeys.h"

#include <SDL.h>

#include <utility>

#include "core/Keys.h"
#include "platform/Application.h"

namespace kerovan::app {

namespace {
uint16_t KeyOf(int direction) { return direction < 0 ? Key::Left : Key::Right; }
}  // namespace

PadKeys::PadKeys(platform::Application& app, std::function<void(uint16_t)> press,
                 std::function<bool()> mayRepeat)
    : app_(app), press_(std::move(press)), mayRepeat_(std::move(mayRepeat)) {
  repeat_.onTimer = [this] { Repeat(); };
  app_.AddTimer(repeat_);
}

PadKeys::~PadKeys() { app_.RemoveTimer(repeat_); }

void PadKeys::Button(const SDL_ControllerButtonEvent& button) {
  const bool down = button.state == SDL_PRESSED;
  switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      dpad_ = down ? -1 : (dpad_ == -1 ? 0 : dpad_);
      Steer();
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      dpad_ = down ? 1 : (dpad_ == 1 ? 0 : dpad_);
      Steer();
      break;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_B:
      if (down) press_(Key::Space);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (down) press_(Key::Enter);
      break;
    default:
      break;
  }
}

void PadKeys::Axis(const SDL_ControllerAxisEvent& axis) {
  if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
  stick_ = axis.value < -StickDeadZone ? -1 : (axis.value > StickDeadZone ? 1 : 0);
  Steer();
}

// The d-pad wins over the stick. A new direction is one press at once and repeats after the
// keyboard's delay; letting go stops the repeat.
void PadKeys::Steer() {
  int direction = dpad_ != 0 ? dpad_ : stick_;
  if (direction == held_) return;
  held_ = direction;
  if (held_ == 0) {
    repeat_.SetEnabled(false);
    return;
  }
  press_(KeyOf(held_));
  repeat_.Restart(pace_.delay);
}

// While another form has the input, the held direction is forgotten: its release goes there.
void PadKeys::Repeat() {
  if (!mayRepeat_()) {
    repeat_.SetEnabled(false);
    dpad_ = stick_ = held_ = 0;
    return;
  }
  press_(KeyOf(held_));
}

}  // namespace kerovan::app
