// The options screen's cursor, its bindings and its settings, and the lines it shows.
#include "app/OptionsScreen.h"

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>

#include <algorithm>
#include <array>

#include "platform/Translation.h"

namespace kerovan::app {

namespace {
// Keeps a cursor over a list of lines, the bindable actions first and the settings after them, and
// turns commands, clicks and raw inputs into changes. Act and Click move the cursor and pass a
// choice to Choose, which either changes a setting through effects_ or sets waiting_ on an
// action's cell. While waiting_ holds, Take hands the next fitting input to controls_.Bind, and
// Say puts the outcome into message_. View builds the picture afresh from the current bindings and
// settings at each call, so nothing shown has to be kept in step by hand.
constexpr int ActionLines = static_cast<int>(BindableCount);
// The five extra lines are Volume to Defaults of the Line enum. The enum, this count and the order
// in which View pushes the lines must change together, because the cursor is matched to them by
// position alone.
constexpr int LineCount = ActionLines + 5;
constexpr int CellCount = static_cast<int>(KeySlots + PadSlots);

using platform::Fill;
using platform::Tr;
using platform::TrMark;

// Indexed by SDL's button number, so the order must stay that of SDL_GameControllerButton.
// ShownName passes the chosen entry through Tr when it is shown.
constexpr std::array<const char*, SDL_CONTROLLER_BUTTON_MAX> ButtonNames = {
    TrMark("Pad A"),       TrMark("Pad B"),      TrMark("Pad X"),       TrMark("Pad Y"),
    TrMark("Pad Back"),    TrMark("Pad Guide"),  TrMark("Pad Start"),   TrMark("Left stick"),
    TrMark("Right stick"), TrMark("Pad LB"),     TrMark("Pad RB"),      TrMark("D-pad up"),
    TrMark("D-pad down"),  TrMark("D-pad left"), TrMark("D-pad right"), TrMark("Pad Misc"),
    TrMark("Paddle 1"),    TrMark("Paddle 2"),   TrMark("Paddle 3"),    TrMark("Paddle 4"),
    TrMark("Touchpad")};

std::string OnOff(bool on) { return on ? Tr("on") : Tr("off"); }

// An empty slot: a mark no key is named by.
constexpr const char* NoInput = "\u00b7";
}  // namespace

std::string ShownName(const Input& input) {
  switch (input.device) {
    case Device::KeySymbol:
      return SDL_GetKeyName(input.code);
    case Device::KeyPlace: {
      // A place is a physical key, so its name is what the current layout puts there; a place the
      // layout gives no key symbol falls back to the scancode's own name.
      const SDL_Keycode printed = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(input.code));
      return printed != SDLK_UNKNOWN ? SDL_GetKeyName(printed)
                                     : SDL_GetScancodeName(static_cast<SDL_Scancode>(input.code));
    }
    case Device::PadButton:
      return input.code >= 0 && input.code < static_cast<int32_t>(ButtonNames.size())
                 ? Tr(ButtonNames[static_cast<size_t>(input.code)])
                 : Tr("Pad ?");
    case Device::Stick:
      return input.code < 0 ? Tr("Stick left") : Tr("Stick right");
    case Device::MouseButton:
    case Device::Pointer:
    case Device::Wheel:
      break;
  }
  return "";
}

OptionsScreen::OptionsScreen(PlayerControls& controls, OptionsEffects effects)
    : controls_(controls), effects_(std::move(effects)) {}

// The cursor stays where it was when the screen was last open. A wait has to be dropped here
// because Close resets open_ alone.
void OptionsScreen::Open() {
  open_ = true;
  waiting_ = false;
  message_.clear();
}

OptionsScreen::Line OptionsScreen::LineKind() const {
  if (line_ < ActionLines) return Line::Action;
  // Action is 0 in the enum, hence the + 1: line_ == ActionLines gives 1, Volume, and the last
  // line, ActionLines + 4, gives 5, Defaults.
  return static_cast<Line>(line_ - ActionLines + 1);
}

void OptionsScreen::Act(Command command) {
  const Settings& now = effects_.settings();
  switch (command) {
    case Command::ItemUp:
      line_ = std::max(line_ - 1, 0);
      break;
    case Command::ItemDown:
      line_ = std::min(line_ + 1, LineCount - 1);
      break;
    case Command::ItemLeft:
      if (LineKind() == Line::Action) cell_ = std::max(cell_ - 1, 0);
      // No bound is applied here or for ItemRight: at MaxVolume the effect is asked for MaxVolume
      // + 1, so keeping the range is left to it.
      if (LineKind() == Line::Volume) effects_.sound(now.volume - 1, now.mute);
      break;
    case Command::ItemRight:
      if (LineKind() == Line::Action) cell_ = std::min(cell_ + 1, CellCount - 1);
      if (LineKind() == Line::Volume) effects_.sound(now.volume + 1, now.mute);
      break;
    case Command::Choose:
      Choose();
      break;
    case Command::ClearSlot:
      if (LineKind() == Line::Action) {
        // Cells count across both kinds of input, but slots start from 0 within each kind: with
        // three key slots, cell 4 is gamepad slot 1.
        const size_t slot =
            static_cast<size_t>(PadCell() ? cell_ - static_cast<int>(KeySlots) : cell_);
        const BindResult result = controls_.Clear(static_cast<size_t>(line_), slot, PadCell());
        message_ = result.outcome == BindOutcome::LastOfAction
                       ? std::string(BindableTable[static_cast<size_t>(line_)].label) +
                             " keeps at least one key"
                       : "";
      }
      break;
    case Command::Close:
    case Command::Options:
      // The first close during a wait only cancels the wait; the screen itself closes at the next
      // one.
      if (waiting_) {
        waiting_ = false;
        message_.clear();
      } else {
        Close();
      }
      break;
    default:
      break;
  }
}

void OptionsScreen::Click(int line, int cell) {
  if (line < 0 || line >= LineCount) return;
  line_ = line;
  if (LineKind() == Line::Action) {
    // A click on an action's label (cell -1) has already moved the line, but leaves cell_ alone
    // and chooses nothing. Lines of settings skip this test, so their cell may have any value.
    if (cell < 0 || cell >= CellCount) return;
    cell_ = cell;
  }
  Choose();
}

void OptionsScreen::Choose() {
  const Settings& now = effects_.settings();
  switch (LineKind()) {
    case Line::Action:
      waiting_ = true;
      message_ = PadCell() ? Tr("Press a gamepad button or lean the stick (Back: cancel)")
                           : Tr("Press a key (Esc: cancel)");
      break;
    case Line::Volume:
      break;
    case Line::Mute:
      effects_.sound(now.volume, !now.mute);
      break;
    case Line::ColourMarks:
      effects_.toggleColourMarks();
      break;
    case Line::FullScreen:
      effects_.toggleFullScreen();
      break;
    case Line::Defaults: {
      const Settings defaults;
      controls_.RestoreDefaults();
      effects_.sound(defaults.volume, defaults.mute);
      // The effects can only flip these two, so each is called just when the setting differs from
      // its default; an unconditional call would move a setting away from a default it already
      // has.
      if (now.colourMarks != defaults.colourMarks) effects_.toggleColourMarks();
      if (now.fullScreen != defaults.fullScreen) effects_.toggleFullScreen();
      message_ = Tr("Everything is as the game came");
      break;
    }
  }
}

bool OptionsScreen::Take(const Input& input) {
  const bool key = input.device == Device::KeySymbol || input.device == Device::KeyPlace;
  // The two sides are equal exactly when the kinds do not match: a key on a gamepad cell (true,
  // true) or a gamepad input on a key cell (false, false). The wait then goes on.
  if (!waiting_ || key == PadCell()) return false;
  // The test above lets Esc get here only for a key cell and Back only for a gamepad cell. Both
  // are consumed, so neither can be bound through this screen.
  if (input == KeyPlace(SDL_SCANCODE_ESCAPE) || input == PadButton(SDL_CONTROLLER_BUTTON_BACK)) {
    waiting_ = false;
    message_.clear();
    return true;
  }
  const size_t action = static_cast<size_t>(line_);
  const size_t slot = static_cast<size_t>(PadCell() ? cell_ - static_cast<int>(KeySlots) : cell_);
  // The wait ends whatever Bind answers: after a refusal the message says why, and the cell must
  // be chosen again to try another input.
  waiting_ = false;
  Say(controls_.Bind(action, slot, input), input);
  return true;
}

void OptionsScreen::Say(BindResult result, const Input& input) {
  const std::string name = ShownName(input);
  const std::string action = Tr(BindableTable[static_cast<size_t>(line_)].label);
  // This label is looked up for every outcome, also those that do not mention it, so result.other
  // must be a valid index into BindableTable in each result.
  const std::string other = Tr(BindableTable[result.other].label);
  switch (result.outcome) {
    case BindOutcome::Bound:
    case BindOutcome::Unchanged:
      message_ = Fill(Tr("{1} is {2}"), {name, action});
      break;
    case BindOutcome::Moved:
      message_ = Fill(Tr("{1} moved from {2} to {3}"), {name, other, action});
      break;
    case BindOutcome::NotBindable:
      message_ = Fill(Tr("{1} is kept for its own use: not bound"), {name});
      break;
    case BindOutcome::WouldEmpty:
      message_ = Fill(Tr("{1} is all {2} has: not moved"), {name, other});
      break;
    case BindOutcome::LastOfAction:
      message_ = Fill(Tr("{1} keeps at least one key"), {action});
      break;
  }
}

view::OptionsView OptionsScreen::View() const {
  view::OptionsView view;
  view.headings = {Tr("Key"), Tr("Key"), Tr("Key"), Tr("Gamepad"), Tr("Gamepad")};
  const Bindings& bindings = controls_.Current();
  for (size_t action = 0; action < BindableCount; ++action) {
    view::OptionsLine line{Tr(BindableTable[action].label), {}};
    // Keys go before gamepad inputs, and an empty slot still gets a cell, so that a cell's
    // position equals the cell_ that selects it.
    for (const auto& key : bindings.keys[action])
      line.cells.push_back(key ? ShownName(*key) : NoInput);
    for (const auto& pad : bindings.pad[action])
      line.cells.push_back(pad ? ShownName(*pad) : NoInput);
    view.lines.push_back(std::move(line));
  }
  const Settings& now = effects_.settings();
  view.lines.push_back(
      {Tr("Volume"),
       {Fill(Tr("{1} of {2}"), {std::to_string(now.volume), std::to_string(MaxVolume)})}});
  view.lines.push_back({Tr("Mute"), {OnOff(now.mute)}});
  view.lines.push_back({Tr("Colour marks"), {OnOff(now.colourMarks)}});
  view.lines.push_back({Tr("Full screen"), {OnOff(now.fullScreen)}});
  view.lines.push_back({Tr("Restore the defaults"), {}});
  view.chosenLine = line_;
  // cell_ keeps its column while the cursor passes over the settings, but those lines have no such
  // columns, so 0 is reported for them.
  view.chosenCell = LineKind() == Line::Action ? cell_ : 0;
  view.waiting = waiting_;
  view.message = message_;
  view.help = Tr(
      "Arrows: choose   Enter: change   Delete: clear   Esc or O: close   (pad: d-pad, A, X, B)");
  return view;
}

}  // namespace kerovan::app
