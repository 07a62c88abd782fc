// The game's controls as one table: in each context (the title screen, a game, the pause, the
// game-over dialog, watching a recording), what each input (a keyboard key, a gamepad button, a
// direction of the left stick) does: a key of the rules or one of the window's own commands, and
// whether holding the input repeats it. The main window, the dialog and the gamepad code look every
// input up here; nothing else decides what an input means.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kerovan::app {

enum class Context : uint8_t {
  Title,           // the title screen: the rules take Enter and the fire keys
  Game,            // a game runs
  Pause,           // the game stands still under "PAUSE"
  Dialog,          // the game-over dialog asks "again" or "end"
  Watching,        // a recording plays in the window
  WatchingPaused,  // a recording stands still under "PAUSE"
  Options,         // the options screen is up, over the title screen or the pause
  NameEntry,       // the name for the score table is asked over the stage (typed keys are text)
  ScoreTable,      // the score table is up from S, a row chosen to be watched
};

// The contexts a row holds in.
class Contexts {
 public:
  constexpr Contexts(std::initializer_list<Context> contexts) {
    for (Context context : contexts) bits_ |= Bit(context);
  }
  constexpr bool Has(Context context) const { return (bits_ & Bit(context)) != 0; }

 private:
  static constexpr uint32_t Bit(Context context) { return 1u << static_cast<uint32_t>(context); }
  uint32_t bits_ = 0;
};

// Where an input comes from. A keyboard key is named by its symbol (SDL_Keycode: what the layout
// prints on it, so the same letter on every layout) or by its place (SDL_Scancode: the same key on
// every layout, whatever it prints). The mouse's inputs are never the player's to bind.
enum class Device : uint8_t { KeySymbol, KeyPlace, PadButton, Stick, MouseButton, Pointer, Wheel };

struct Input {
  Device device;
  // SDL_Keycode, SDL_Scancode, SDL_GameControllerButton, the left stick's lean (-1 left, +1
  // right, -2 up, +2 down), a mouse button (SDL_BUTTON_LEFT ...), 0 for the pointer's motion, or
  // the wheel's turn
  // (+1 away from the player, -1 towards).
  int32_t code;

  friend bool operator==(const Input&, const Input&) = default;
};

constexpr Input KeySymbol(int32_t sdlKeycode) { return {Device::KeySymbol, sdlKeycode}; }
constexpr Input KeyPlace(int32_t sdlScancode) { return {Device::KeyPlace, sdlScancode}; }
constexpr Input PadButton(int32_t sdlButton) { return {Device::PadButton, sdlButton}; }
constexpr Input StickLean(int32_t direction) { return {Device::Stick, direction}; }
constexpr Input MouseButton(int32_t sdlButton) { return {Device::MouseButton, sdlButton}; }
constexpr Input PointerMotion() { return {Device::Pointer, 0}; }
constexpr Input WheelTurn(int32_t direction) { return {Device::Wheel, direction}; }

// What an input does: hands the rules a key, or one of the window's commands (the dialog's own
// two among them).
enum class Command : uint8_t {
  RulesKey,      // the rules take `Action::key`
  Pause,         // pauses the game, or goes on
  Mute,          // all sound off or on
  VolumeDown,    // a step softer (and the mute ends)
  VolumeUp,      // a step louder (and the mute ends)
  ColourMarks,   // the colour marks on or off
  FullScreen,    // the full screen or the window
  End,           // ends the program at once (watching: the rules' Esc is a recorded input)
  Pace,          // watching: the recorded pace or eight times it
  MoveFocus,     // the dialog: the focus to the other button
  Choose,        // the dialog: the focused button's answer; the options: the chosen item's; the
                 // score table: the chosen game watched
  Options,       // the options screen up, or closed again
  Close,         // the options: a binding cancelled, or the screen closed; the score table closed
  ItemUp,        // the options: the item above; the score table: the game above
  ItemDown,      // the options: the item below; the score table: the game below
  ItemLeft,      // the options: the slot or the value to the left
  ItemRight,     // the options: the slot or the value to the right
  ClearSlot,     // the options: the chosen slot's binding gone
  Scores,        // the score table shown over the stage
  Daily,         // the title screen: a game of the day's deal
  LetterNext,    // the name entry: the last letter a step on
  LetterBack,    // the name entry: the last letter a step back
  LetterAdd,     // the name entry: one more letter
  LetterErase,   // the name entry: the last letter erased
  NameAccept,    // the name entry: the name shown is taken
  NameKeep,      // the name entry: the name it started with is taken
  WatchPointed,  // the score table: the game under the pointer chosen and watched
  Aim,           // a game: the cannon to the column under the pointer, at the next frame tick
};

struct Action {
  Command command;
  uint16_t key = 0;  // the rules' key code (core/Keys.h) of Command::RulesKey

  friend bool operator==(const Action&, const Action&) = default;
};

constexpr Action RulesKey(uint16_t key) { return {Command::RulesKey, key}; }
constexpr Action Do(Command command) { return {command, 0}; }

struct ControlRow {
  Contexts contexts;
  Input input;
  Action action;
  bool repeats;  // held, the input acts again at the keyboard's repeat pace
};

class Controls {
 public:
  explicit Controls(std::vector<ControlRow> rows) : rows_(std::move(rows)) {}

  // The game's own controls (README, "Playing").
  static const Controls& Standard();

  const std::vector<ControlRow>& Rows() const { return rows_; }

  // The row of `input` in `context`, or none: the input means nothing there.
  const ControlRow* Find(Context context, const Input& input) const;
  // The row of a key, found by its symbol or by its place (the first such row of the table).
  const ControlRow* FindKey(Context context, int32_t sdlKeycode, int32_t sdlScancode) const;

 private:
  std::vector<ControlRow> rows_;
};

}  // namespace kerovan::app
