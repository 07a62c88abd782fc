// The options screen's state and what its commands do: the cursor over its lines (each bindable
// action with its three keys and two gamepad inputs, then the volume, the mute, the colour marks,
// the full screen and "restore the defaults"), a cell waiting for the key or button to bind, and
// the last choice's outcome in words. The bindings change through the player's controls (and so
// the settings file); the other settings through the window's own effects. The window shows what
// View() says over the stage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/Controls.h"
#include "app/PlayerControls.h"
#include "app/Settings.h"
#include "view/OptionsPicture.h"

namespace kerovan::app {

// What the options change outside the bindings: the window carries it out and keeps it.
struct OptionsEffects {
  std::function<const Settings&()> settings;
  std::function<void(int32_t volume, bool mute)> sound;
  std::function<void()> toggleColourMarks;
  std::function<void()> toggleFullScreen;
};

class OptionsScreen {
 public:
  OptionsScreen(PlayerControls& controls, OptionsEffects effects);

  bool IsOpen() const { return open_; }
  void Open();
  void Close() { open_ = false; }
  // A cell waits for the input to bind: every key and button goes to Take first.
  bool Waiting() const { return waiting_; }

  // A command of the options' rows (Context::Options).
  void Act(Command command);
  // A click on line `line` (cell -1: on its label): the cursor goes there, and a cell of an
  // action, or a setting's line anywhere, is chosen as Enter chooses it.
  void Click(int line, int cell);
  // The input pressed while a cell waits: bound to it, or (Esc on a key cell, Back on a gamepad
  // cell) the wait cancelled. Inputs of the other kind than the cell's are not taken (false).
  bool Take(const Input& input);

  view::OptionsView View() const;

 private:
  enum class Line : uint8_t { Action, Volume, Mute, ColourMarks, FullScreen, Defaults };
  Line LineKind() const;
  bool PadCell() const { return cell_ >= static_cast<int>(KeySlots); }
  void Choose();
  void Say(BindResult result, const Input& input);

  PlayerControls& controls_;
  OptionsEffects effects_;
  bool open_ = false;
  bool waiting_ = false;
  int line_ = 0;
  int cell_ = 0;
  std::string message_;
};

// An input as the options show it: a key by what the layout prints on it, a button by its name.
std::string ShownName(const Input& input);

}  // namespace kerovan::app
