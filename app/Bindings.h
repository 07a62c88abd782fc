// The player's own keys and gamepad inputs: for each action that may be rebound (Left, Fire, Mute
// ...), up to three keyboard keys and up to two gamepad inputs; how the settings file's [Keys] and
// [Pad] sections give them; binding one input to an action with the rules that keep the game
// playable; and the table of controls they make with the game's fixed rows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Controls.h"

namespace kerovan::app {

constexpr size_t KeySlots = 3;
constexpr size_t PadSlots = 2;

// An action the player may bind, and what its inputs give.
struct BindableAction {
  const char* name;   // in the settings file ("Fire1=X") and in the options
  const char* label;  // as the options screen writes it
  // What a key of the player's own gives; the others are what the game's own keys of the action
  // give (the rules' Z, X and C), which keep giving them.
  // Where the inputs hold and whether they repeat is as the standard rows that give it say.
  std::array<std::optional<Action>, 3> gives;
  bool ofTheRules;  // the rules' actions keep at least one key
};

extern const std::array<BindableAction, 10> BindableTable;
constexpr size_t BindableCount = 10;

// The inputs bound to each action of BindableTable, in its order; an empty slot is none.
struct Bindings {
  std::array<std::array<std::optional<Input>, KeySlots>, BindableCount> keys;
  std::array<std::array<std::optional<Input>, PadSlots>, BindableCount> pad;
  friend bool operator==(const Bindings&, const Bindings&) = default;

  // The game's own: the inputs of the standard controls that give each action, in their order.
  static Bindings Defaults();
};

// The standard rows that no binding replaces: Esc, the options, the dialog's, watching's ...
std::vector<ControlRow> FixedRows();
// The table of controls with `bindings` for the bindable actions.
Controls ControlsOf(const Bindings& bindings);

// Whether two inputs are the same key or button: a key by its symbol is the key at its place on
// the layout of the moment.
bool SameInput(const Input& a, const Input& b);

// How a binding in the options went.
enum class BindOutcome : uint8_t {
  Bound,         // the input is the action's
  Moved,         // ... and it was taken from another action (named in `other`)
  Unchanged,     // it was the action's already
  NotBindable,   // Esc, or a key the table gives something fixed (the options' key ...)
  WouldEmpty,    // the other action would be left with no input of this kind
  LastOfAction,  // clearing the slot would leave a rule's action with no key
};
struct BindResult {
  BindOutcome outcome;
  size_t other = 0;  // the action the input came from (Moved, WouldEmpty)
};

// Binds `input` (a key by its place, a gamepad button, a stick's lean) to slot `slot` of action
// `action`, keys or gamepad as the input is. An input another action has moves to this one unless
// that leaves the other action with nothing of that kind; two actions whose contexts never meet
// (Start and Pause on the gamepad) may share one.
BindResult Bind(Bindings& bindings, size_t action, size_t slot, const Input& input);
// Empties a slot, unless it is the last key of an action of the rules.
BindResult Clear(Bindings& bindings, size_t action, size_t slot, bool pad);

// The file's names: SDL's scancode names for keys ("X", "Space", "Left"), SDL's game controller
// button names ("a", "dpleft") and "-leftx" / "+leftx" for the stick. A key bound by its symbol is
// written as the key at its place on the layout of the moment, or by SDL's name of its symbol when
// no key of the layout has it ("+" on a US keyboard); such a name is read as that symbol.
std::string InputName(const Input& input);
std::optional<Input> KeyOfName(std::string_view name);
std::optional<Input> PadInputOfName(std::string_view name);

// A line of [Keys] or [Pad] that was skipped, and why.
struct SkippedBinding {
  std::string section;
  std::string key;
  std::string value;
  std::string why;
};
struct ReadBindings {
  Bindings bindings;
  std::vector<SkippedBinding> skipped;
};

// The bindings a settings file's bytes give: an action with no line keeps its defaults; a line
// naming nothing usable (or a key that cannot be bound, or one bound above) is skipped; an empty
// value is an empty slot; a rule's action left with no key keeps its defaults.
ReadBindings ParseBindings(std::string_view bytes);

// The file's lines of one action's keys, or of its gamepad inputs: [Keys] Fire1=X ... (an empty
// value for an empty slot).
struct BindingLine {
  const char* section;
  std::string key;
  std::string value;
};
std::vector<BindingLine> LinesOf(const Bindings& bindings, size_t action, bool pad);

}  // namespace kerovan::app
