// Game controller buttons and the left stick looked up in the table of controls, with the repeat
// of a held input kept by a message-loop timer.
#include "app/PadKeys.h"

#include <SDL.h>

#include <utility>

#include "platform/Application.h"

namespace kerovan::app {

PadKeys::PadKeys(platform::Application& app, const Controls& controls,
                 std::function<Context()> context, std::function<void(const Action&)> act,
                 std::function<bool()> mayRepeat)
    : app_(app),
      controls_(controls),
      context_(std::move(context)),
      act_(std::move(act)),
      mayRepeat_(std::move(mayRepeat)) {
  repeat_.onTimer = [this] { Repeat(); };
  app_.AddTimer(repeat_);
}

PadKeys::~PadKeys() { app_.RemoveTimer(repeat_); }

// A release ends the hold of its own button only.
void PadKeys::Button(const SDL_ControllerButtonEvent& button) {
  const Input input = PadButton(button.button);
  if (button.state != SDL_PRESSED) {
    if (button_ && button_->input == input) button_.reset();
    Steer();
    return;
  }
  const ControlRow* row = controls_.Find(context_(), input);
  if (row == nullptr) return;
  if (!row->repeats) {
    act_(row->action);
    return;
  }
  button_ = Held{input, row->action};
  Steer();
}

// A lean that means nothing in this context counts as none; the stick leans one way at a time, and
// an axis coming back to rest ends only its own lean.
void PadKeys::Axis(const SDL_ControllerAxisEvent& axis) {
  Device device = Device::Stick;
  if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    device = Device::StickUpDown;
  } else if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX) {
    return;
  }
  int32_t lean = axis.value < -StickDeadZone ? -1 : (axis.value > StickDeadZone ? 1 : 0);
  const ControlRow* row = lean != 0 ? controls_.Find(context_(), {device, lean}) : nullptr;
  if (row == nullptr) lean = 0;
  if (lean == 0 && device != leanAxis_) return;
  if (lean == lean_ && device == leanAxis_) return;
  lean_ = lean;
  leanAxis_ = device;
  stick_.reset();
  if (row != nullptr && !row->repeats) act_(row->action);
  if (row != nullptr && row->repeats) stick_ = row->action;
  Steer();
}

// What is held acts once at once and repeats after the keyboard's delay; a button held wins over
// the stick, and a change to what the other already does is no new push. Letting go stops the
// repeat.
void PadKeys::Steer() {
  std::optional<Action> wanted;
  if (button_) {
    wanted = button_->action;
  } else {
    wanted = stick_;
  }
  if (wanted == repeating_) return;
  repeating_ = wanted;
  if (!repeating_) {
    repeat_.SetEnabled(false);
    return;
  }
  act_(*repeating_);
  repeat_.Restart(pace_.delay);
}

// While another form has the input, what is held is forgotten: its release goes there.
void PadKeys::Repeat() {
  if (!mayRepeat_() || !repeating_) {
    LetGo();
    return;
  }
  act_(*repeating_);
}

void PadKeys::LetGo() {
  repeat_.SetEnabled(false);
  button_.reset();
  stick_.reset();
  lean_ = 0;
  repeating_.reset();
}

}  // namespace kerovan::app
