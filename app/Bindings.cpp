// The bindable actions' table, the defaults taken from the standard controls, binding with its
// refusals, and the settings file's [Keys] and [Pad] lines.
#include "app/Bindings.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <algorithm>

#include "core/Keys.h"
#include "platform/IniFile.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
using enum Context;
using platform::TrMark;

// An empty optional compares unequal to any Action, so the unused places of `gives` match no row
// in BindableOf.
constexpr std::optional<Action> Nothing;

constexpr const char* KeysSection = "Keys";
constexpr const char* PadSection = "Pad";

bool IsKey(const Input& input) {
  return input.device == Device::KeySymbol || input.device == Device::KeyPlace;
}

bool IsMouse(const Input& input) {
  return input.device == Device::MouseButton || input.device == Device::Pointer ||
         input.device == Device::Wheel;
}

// NameEntry is not among the contexts tried. No standard row of a bindable action holds there, so
// a bindable action's contexts cannot meet others in it.
bool Meet(const Contexts& a, const Contexts& b) {
  for (Context context :
       {Title, Game, Pause, Dialog, Watching, WatchingPaused, Options, ScoreTable}) {
    if (a.Has(context) && b.Has(context)) return true;
  }
  return false;
}

// The bindable action a standard row gives, if any.
std::optional<size_t> BindableOf(const Action& action) {
  for (size_t i = 0; i < BindableTable.size(); ++i) {
    for (const std::optional<Action>& gives : BindableTable[i].gives) {
      // Any of the action's gives will do: the standard rows for Space, X and Up give three
      // different rules' keys, yet all three lead to Fire.
      if (gives == action) return i;
    }
  }
  return std::nullopt;
}

// The bindable action a standard row gives, if any: the mouse's rows are all fixed.
std::optional<size_t> BindableOf(const ControlRow& row) {
  // Without this the title screen's click, which gives Enter, would fill a gamepad slot of Start
  // in Defaults, and the mouse's rows would drop out of FixedRows and so out of the table
  // ControlsOf makes.
  if (IsMouse(row.input)) return std::nullopt;
  return BindableOf(row.action);
}

// Fills the first empty slot, which keeps the order of the standard rows. An input that finds all
// slots full is dropped silently; VolumeUp's plus, equals and keypad plus already fill all three
// key slots.
template <size_t N>
void Append(std::array<std::optional<Input>, N>& slots, const Input& input) {
  for (std::optional<Input>& slot : slots) {
    if (!slot) {
      slot = input;
      return;
    }
  }
}

// Where an action's inputs of one kind hold and whether they repeat: as the standard rows of that
// kind that give it say (the gamepad's fire does not repeat, the keyboard's does), or as its keys
// where it has no standard gamepad input.
struct Behaviour {
  Contexts contexts;
  bool repeats;
};
// The first standard row of the wanted kind decides for all the action's inputs of that kind.
// Start on the gamepad therefore holds in Title alone, while its keys hold in Title and Game;
// Mute, with no gamepad row, takes its key's contexts and does not repeat.
Behaviour BehaviourOf(size_t action, bool pad) {
  const ControlRow* keyRow = nullptr;
  for (const ControlRow& row : Controls::Standard().Rows()) {
    if (BindableOf(row) != action) continue;
    // True for a key row when keys are asked for, and for a gamepad row when the gamepad is.
    if (IsKey(row.input) != pad) return {row.contexts, row.repeats};
    if (keyRow == nullptr) keyRow = &row;
  }
  // Relies on each bindable action having at least one standard key row; an action added to
  // BindableTable without one would dereference null here.
  return {keyRow->contexts, keyRow->repeats};
}

// What `input` gives when bound to `action`: what the standard row of the same input and action
// gives (the rules' own X for the key at X's place), or else the action's first.
Action GivenBy(size_t action, const Input& input) {
  // The action must match as well as the input. The key at X's place gives the rules' X while it
  // is bound to Fire, but bound to Left it gives Key::Left, the first of Left's gives.
  for (const ControlRow& row : Controls::Standard().Rows()) {
    if (SameInput(row.input, input) && BindableOf(row) == action) return row.action;
  }
  return *BindableTable[action].gives[0];
}

// The fixed row that `input` has in one of `contexts`, if any; Esc is never bindable.
bool Fixed(const Input& input, const Contexts& contexts) {
  // Refused whatever the contexts, since the rows alone would let Esc through wherever no fixed
  // row of it meets the action's contexts.
  if (SameInput(input, KeySymbol(SDLK_ESCAPE))) return true;
  const std::vector<ControlRow> fixed = FixedRows();
  // The same key can be free for one action and fixed for another. Space has fixed rows in
  // Watching, the dialog and the options: Fire, in Title and Game, may take it, but Pause, which
  // also holds in Watching, may not.
  return std::any_of(fixed.begin(), fixed.end(), [&](const ControlRow& row) {
    return SameInput(row.input, input) && Meet(row.contexts, contexts);
  });
}

// A view of either the key slots or the gamepad slots, so that binding, clearing and reading share
// one code for both. It holds a reference: writes through Begin change the caller's Bindings,
// which must outlive the view.
struct SlotsOf {
  Bindings& bindings;
  bool pad;
  std::optional<Input>* Begin(size_t action) const {
    return pad ? bindings.pad[action].data() : bindings.keys[action].data();
  }
  size_t Size() const { return pad ? PadSlots : KeySlots; }
  size_t Count(size_t action) const {
    return static_cast<size_t>(std::count_if(Begin(action), Begin(action) + Size(),
                                             [](const auto& slot) { return slot.has_value(); }));
  }
  Contexts ContextsOf(size_t action) const { return BehaviourOf(action, pad).contexts; }
  // The slot of `action` holding `input`, if any.
  std::optional<size_t> Holding(size_t action, const Input& input) const {
    for (size_t slot = 0; slot < Size(); ++slot) {
      // SameInput rather than ==, because the defaults name many keys by symbol while a key read
      // from the file is usually named by its place.
      if (Begin(action)[slot] && SameInput(*Begin(action)[slot], input)) return slot;
    }
    return std::nullopt;
  }
  // Another action whose contexts meet this one's and that holds `input`.
  std::optional<size_t> OtherHolding(size_t action, const Input& input) const {
    for (size_t other = 0; other < BindableCount; ++other) {
      // Actions that never hold together are passed over, which lets the gamepad's Start button
      // serve Start in Title and Pause from Game on.
      if (other == action || !Meet(ContextsOf(other), ContextsOf(action))) continue;
      if (Holding(other, input)) return other;
    }
    return std::nullopt;
  }
};

}  // namespace

// Each action's gives: what a key of the player's own gives first.
const std::array<BindableAction, 10> BindableTable = {{
    {"Left", TrMark("Left"), {RulesKey(Key::Left), RulesKey(Key::Z), Nothing}, true},
    {"Right", TrMark("Right"), {RulesKey(Key::Right), RulesKey(Key::C), Nothing}, true},
    {"Fire", TrMark("Fire"), {RulesKey(Key::Space), RulesKey(Key::X), RulesKey(Key::Up)}, true},
    {"Start", TrMark("Start"), {RulesKey(Key::Enter), Nothing, Nothing}, true},
    {"Pause", TrMark("Pause"), {Do(Command::Pause), Nothing, Nothing}, false},
    {"Mute", TrMark("Mute"), {Do(Command::Mute), Nothing, Nothing}, false},
    {"VolumeDown", TrMark("Volume down"), {Do(Command::VolumeDown), Nothing, Nothing}, false},
    {"VolumeUp", TrMark("Volume up"), {Do(Command::VolumeUp), Nothing, Nothing}, false},
    {"ColourMarks", TrMark("Colour marks"), {Do(Command::ColourMarks), Nothing, Nothing}, false},
    {"FullScreen", TrMark("Full screen"), {Do(Command::FullScreen), Nothing, Nothing}, false},
}};
// Bindings sizes its arrays by BindableCount and is indexed by position in this table, so the two
// must change together.
static_assert(BindableTable.size() == BindableCount);

Bindings Bindings::Defaults() {
  Bindings defaults;
  for (const ControlRow& row : Controls::Standard().Rows()) {
    const std::optional<size_t> action = BindableOf(row);
    if (!action) continue;
    if (IsKey(row.input)) {
      Append(defaults.keys[*action], row.input);
    } else {
      Append(defaults.pad[*action], row.input);
    }
  }
  return defaults;
}

std::vector<ControlRow> FixedRows() {
  std::vector<ControlRow> rows;
  for (const ControlRow& row : Controls::Standard().Rows()) {
    if (!BindableOf(row)) rows.push_back(row);
  }
  return rows;
}

// The fixed rows come first, and Controls::Find and FindKey return the first match, so a fixed row
// would win over a binding of the same input in the same context.
Controls ControlsOf(const Bindings& bindings) {
  std::vector<ControlRow> rows = FixedRows();
  for (size_t action = 0; action < BindableCount; ++action) {
    const Behaviour keys = BehaviourOf(action, false);
    for (const std::optional<Input>& key : bindings.keys[action]) {
      if (key) rows.push_back({keys.contexts, *key, GivenBy(action, *key), keys.repeats});
    }
    const Behaviour pads = BehaviourOf(action, true);
    for (const std::optional<Input>& pad : bindings.pad[action]) {
      if (pad) rows.push_back({pads.contexts, *pad, GivenBy(action, *pad), pads.repeats});
    }
  }
  return Controls(std::move(rows));
}

// Only a symbol against a place needs the layout: on a US keyboard the symbol m equals the place
// of M. Two symbols, or two places, are the same only when their codes are equal. The answer can
// change when the player switches layouts.
bool SameInput(const Input& a, const Input& b) {
  if (a == b) return true;
  if (a.device == Device::KeySymbol && b.device == Device::KeyPlace) {
    return SDL_GetScancodeFromKey(a.code) == b.code;
  }
  // Swapped, the pair meets the branch above, so this calls itself once at most.
  if (a.device == Device::KeyPlace && b.device == Device::KeySymbol) return SameInput(b, a);
  return false;
}

BindResult Bind(Bindings& bindings, size_t action, size_t slot, const Input& input) {
  const SlotsOf slots{bindings, !IsKey(input)};
  // Checked before any slot is touched, so a refused input leaves the bindings as they were.
  if (Fixed(input, slots.ContextsOf(action))) return {BindOutcome::NotBindable};
  if (slots.Holding(action, input)) {
    if (*slots.Holding(action, input) == slot) return {BindOutcome::Unchanged};
    // The input moves within the action: its old slot is emptied so that the action does not hold
    // it twice.
    slots.Begin(action)[*slots.Holding(action, input)].reset();
  }
  BindResult result{BindOutcome::Bound};
  if (const std::optional<size_t> other = slots.OtherHolding(action, input)) {
    // With the defaults, binding the gamepad's Start button to Fire ends here: Start and Fire meet
    // in Title, and the button is Start's only gamepad input. This holds for all bindable actions,
    // not just those of the rules.
    if (slots.Count(*other) == 1) return {BindOutcome::WouldEmpty, *other};
    slots.Begin(*other)[*slots.Holding(*other, input)].reset();
    result = {BindOutcome::Moved, *other};
  }
  // A slot past the end becomes the last one, so slot 2 for a gamepad input is stored in slot 1.
  // Whatever the slot held before is replaced.
  slots.Begin(action)[std::min(slot, slots.Size() - 1)] = input;
  return result;
}

// An empty or out-of-range slot is Unchanged, and a slot that was emptied is reported as Bound.
// Gamepad inputs may all be cleared, and so may the keys of actions outside the rules, such as
// Mute.
BindResult Clear(Bindings& bindings, size_t action, size_t slot, bool pad) {
  const SlotsOf slots{bindings, pad};
  if (slot >= slots.Size() || !slots.Begin(action)[slot]) return {BindOutcome::Unchanged};
  if (!pad && BindableTable[action].ofTheRules && slots.Count(action) == 1) {
    return {BindOutcome::LastOfAction};
  }
  slots.Begin(action)[slot].reset();
  return {BindOutcome::Bound};
}

std::string InputName(const Input& input) {
  switch (input.device) {
    case Device::KeySymbol: {
      // Written by place where the layout has one, so KeyOfName reads such a key back as a
      // KeyPlace: the same by SameInput, but not by ==.
      const SDL_Scancode place = SDL_GetScancodeFromKey(input.code);
      return place != SDL_SCANCODE_UNKNOWN ? SDL_GetScancodeName(place)
                                           : SDL_GetKeyName(input.code);
    }
    case Device::KeyPlace:
      return SDL_GetScancodeName(static_cast<SDL_Scancode>(input.code));
    case Device::PadButton: {
      const char* name =
          SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(input.code));
      return name != nullptr ? name : "";
    }
    case Device::Stick:
      return input.code < 0 ? "-leftx" : "+leftx";
    case Device::MouseButton:
    case Device::Pointer:
    case Device::Wheel:
      break;
  }
  return "";
}

std::optional<Input> KeyOfName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const std::string text(name);
  // Place names are tried first, so "X" becomes the key at X's place; "+", which names no place,
  // falls through to the symbol.
  const SDL_Scancode place = SDL_GetScancodeFromName(text.c_str());
  if (place != SDL_SCANCODE_UNKNOWN) return KeyPlace(place);
  const SDL_Keycode symbol = SDL_GetKeyFromName(text.c_str());
  if (symbol != SDLK_UNKNOWN) return KeySymbol(symbol);
  return std::nullopt;
}

std::optional<Input> PadInputOfName(std::string_view name) {
  // The stick's leans are not buttons, so they are matched before SDL's button names are asked.
  if (name == "-leftx") return StickLean(-1);
  if (name == "+leftx") return StickLean(+1);
  const SDL_GameControllerButton button =
      SDL_GameControllerGetButtonFromString(std::string(name).c_str());
  if (name.empty() || button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
  return PadButton(button);
}

namespace {

std::string SlotKey(size_t action, size_t slot) {
  // Slots count from 0 in the code and from 1 in the file: slot 0 of Fire is "Fire1".
  return BindableTable[action].name + std::to_string(slot + 1);
}

// One section: each action with a line of its own there loses its defaults of that kind, then its
// lines are read in order (so that a key may move between actions in the file).
void ReadSection(const platform::IniText& text, bool pad, ReadBindings& read) {
  const char* section = pad ? PadSection : KeysSection;
  const SlotsOf slots{read.bindings, pad};
  // Copied before the slots are emptied below, for the rules' actions that end up with no key.
  const Bindings defaults = read.bindings;
  std::array<bool, BindableCount> written{};
  for (size_t action = 0; action < BindableCount; ++action) {
    for (size_t slot = 0; slot < slots.Size(); ++slot) {
      // A line with an empty value counts too, so "Mute1=" alone leaves Mute with no key.
      written[action] = written[action] || text.Value(section, SlotKey(action, slot).c_str());
    }
    if (written[action])
      std::fill(slots.Begin(action), slots.Begin(action) + slots.Size(), std::nullopt);
  }
  // Starts only after all the written actions are emptied. With Left1=X and Fire1=Space, Fire's
  // default X is already gone when Left is read, so Left gets it.
  for (size_t action = 0; action < BindableCount; ++action) {
    size_t filled = 0;
    for (size_t slot = 0; slot < slots.Size() && written[action]; ++slot) {
      const std::string key = SlotKey(action, slot);
      const std::optional<std::string> value = text.Value(section, key.c_str());
      if (!value || value->empty()) continue;
      const std::optional<Input> input = pad ? PadInputOfName(*value) : KeyOfName(*value);
      const char* why = nullptr;
      if (!input) {
        why = pad ? TrMark("names no gamepad input") : TrMark("names no key");
      } else if (Fixed(*input, slots.ContextsOf(action))) {
        why = TrMark("cannot be bound to anything");
      } else if (slots.OtherHolding(action, *input) || slots.Holding(action, *input)) {
        why = TrMark("is bound already");
      }
      if (why != nullptr) {
        read.skipped.push_back({section, key, *value, why});
        continue;
      }
      // Usable inputs close up: with Fire1 empty and Fire2=Space, Space lands in slot 0. Each line
      // adds one input at most, so `filled` stays within the slots.
      slots.Begin(action)[filled++] = input;
    }
  }
  // The rules' actions keep at least one key.
  for (size_t action = 0; action < BindableCount && !pad; ++action) {
    if (!BindableTable[action].ofTheRules || slots.Count(action) > 0) continue;
    for (size_t slot = 0; slot < KeySlots; ++slot) {
      const std::optional<Input>& key = defaults.keys[action][slot];
      // A default that another action has taken in the file stays with that action.
      if (key && !slots.OtherHolding(action, *key)) slots.Begin(action)[slot] = key;
    }
    read.skipped.push_back({section, BindableTable[action].name, "",
                            TrMark("would leave the action with no key; its own keys are kept")});
  }
}

}  // namespace

ReadBindings ParseBindings(std::string_view bytes) {
  const platform::IniText text(bytes);
  ReadBindings read{Bindings::Defaults(), {}};
  // Each call changes only its own kind of slots; the order decides that skipped [Keys] lines are
  // listed before those of [Pad].
  ReadSection(text, false, read);
  ReadSection(text, true, read);
  return read;
}

std::vector<BindingLine> LinesOf(const Bindings& bindings, size_t action, bool pad) {
  std::vector<BindingLine> lines;
  // SlotsOf needs bindings it could change, so it is given a copy; nothing is written to it.
  Bindings copy = bindings;
  const SlotsOf slots{copy, pad};
  for (size_t slot = 0; slot < slots.Size(); ++slot) {
    const std::optional<Input>& input = slots.Begin(action)[slot];
    // Empty slots get a line as well. Without them an action cleared by the player would have no
    // line in the file, and ParseBindings would give it its defaults again.
    lines.push_back(
        {pad ? PadSection : KeysSection, SlotKey(action, slot), input ? InputName(*input) : ""});
  }
  return lines;
}

}  // namespace kerovan::app
