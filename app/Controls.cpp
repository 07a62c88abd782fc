// The game's own controls, row by row, and finding an input's row in a context.
#include "app/Controls.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <SDL_mouse.h>
#include <SDL_scancode.h>

#include <iterator>

#include "core/Keys.h"

namespace kerovan::app {

namespace {
using enum Context;

// The rules take their keys on the title screen and in a game; while paused only Esc, which ends
// the program in every phase of a game.
constexpr Contexts Playing{Title, Game};
constexpr Contexts Pausable{Game, Pause, Watching, WatchingPaused};
constexpr Contexts OverTheStage{Title, Game, Pause, Watching, WatchingPaused};
constexpr Contexts AnyWatching{Watching, WatchingPaused};
// The sound keys work everywhere, in the dialog too.
constexpr Contexts Everywhere{Title, Game, Pause, Dialog, Watching, WatchingPaused, ScoreTable};

constexpr bool Repeats = true;
constexpr bool Once = false;

// The rules' letter keys go by their places, those of Z, X and C on a US keyboard, so that they lie
// side by side on any layout; the volume keys by their symbol, so that minus and plus (and the
// unshifted equals sign beside them) are found on any layout.
constexpr ControlRow StandardRows[] = {
    {Playing, KeySymbol(SDLK_RETURN), RulesKey(Key::Enter), Repeats},
    {Playing, KeySymbol(SDLK_KP_ENTER), RulesKey(Key::Enter), Repeats},
    {{Title, Game, Pause}, KeySymbol(SDLK_ESCAPE), RulesKey(Key::Esc), Repeats},
    {Playing, KeySymbol(SDLK_SPACE), RulesKey(Key::Space), Repeats},
    {Playing, KeySymbol(SDLK_UP), RulesKey(Key::Up), Repeats},
    {Playing, KeyPlace(SDL_SCANCODE_X), RulesKey(Key::X), Repeats},
    {Playing, KeySymbol(SDLK_LEFT), RulesKey(Key::Left), Repeats},
    {Playing, KeyPlace(SDL_SCANCODE_Z), RulesKey(Key::Z), Repeats},
    {Playing, KeySymbol(SDLK_RIGHT), RulesKey(Key::Right), Repeats},
    {Playing, KeyPlace(SDL_SCANCODE_C), RulesKey(Key::C), Repeats},

    {OverTheStage, KeySymbol(SDLK_F11), Do(Command::FullScreen), Once},
    {OverTheStage, KeySymbol(SDLK_F2), Do(Command::ColourMarks), Once},
    {Pausable, KeySymbol(SDLK_p), Do(Command::Pause), Once},
    {Pausable, KeySymbol(SDLK_PAUSE), Do(Command::Pause), Once},
    {Everywhere, KeySymbol(SDLK_m), Do(Command::Mute), Once},
    {Everywhere, KeySymbol(SDLK_MINUS), Do(Command::VolumeDown), Repeats},
    {Everywhere, KeySymbol(SDLK_KP_MINUS), Do(Command::VolumeDown), Repeats},
    {Everywhere, KeySymbol(SDLK_PLUS), Do(Command::VolumeUp), Repeats},
    {Everywhere, KeySymbol(SDLK_EQUALS), Do(Command::VolumeUp), Repeats},
    {Everywhere, KeySymbol(SDLK_KP_PLUS), Do(Command::VolumeUp), Repeats},

    {AnyWatching, KeySymbol(SDLK_SPACE), Do(Command::Pace), Once},
    {AnyWatching, KeySymbol(SDLK_ESCAPE), Do(Command::End), Once},

    // A key still held from the game must not answer the dialog by its repeats; Esc does nothing
    // there (neither button is the cancel button).
    {{Dialog}, KeySymbol(SDLK_TAB), Do(Command::MoveFocus), Once},
    {{Dialog}, KeySymbol(SDLK_LEFT), Do(Command::MoveFocus), Once},
    {{Dialog}, KeySymbol(SDLK_RIGHT), Do(Command::MoveFocus), Once},
    {{Dialog}, KeySymbol(SDLK_UP), Do(Command::MoveFocus), Once},
    {{Dialog}, KeySymbol(SDLK_DOWN), Do(Command::MoveFocus), Once},
    {{Dialog}, KeySymbol(SDLK_RETURN), Do(Command::Choose), Once},
    {{Dialog}, KeySymbol(SDLK_KP_ENTER), Do(Command::Choose), Once},
    {{Dialog}, KeySymbol(SDLK_SPACE), Do(Command::Choose), Once},

    // A gamepad: the d-pad and the stick move the cannon and repeat at the keyboard's pace, the
    // south and east buttons fire; Start is Enter on the title screen, and pauses from a game on,
    // where it is the only button that works while paused.
    {Playing, PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), RulesKey(Key::Left), Repeats},
    {Playing, PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), RulesKey(Key::Right), Repeats},
    {Playing, StickLean(-1), RulesKey(Key::Left), Repeats},
    {Playing, StickLean(+1), RulesKey(Key::Right), Repeats},
    {Playing, PadButton(SDL_CONTROLLER_BUTTON_A), RulesKey(Key::Space), Once},
    {Playing, PadButton(SDL_CONTROLLER_BUTTON_B), RulesKey(Key::Space), Once},
    {{Title}, PadButton(SDL_CONTROLLER_BUTTON_START), RulesKey(Key::Enter), Once},
    {Pausable, PadButton(SDL_CONTROLLER_BUTTON_START), Do(Command::Pause), Once},
    {{Watching}, PadButton(SDL_CONTROLLER_BUTTON_A), Do(Command::Pace), Once},

    {{Dialog}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Do(Command::MoveFocus), Once},
    {{Dialog}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Do(Command::MoveFocus), Once},
    {{Dialog}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP), Do(Command::MoveFocus), Once},
    {{Dialog}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Do(Command::MoveFocus), Once},
    {{Dialog}, PadButton(SDL_CONTROLLER_BUTTON_A), Do(Command::Choose), Once},
    {{Dialog}, PadButton(SDL_CONTROLLER_BUTTON_START), Do(Command::Choose), Once},

    // The options screen, from the title screen and the pause; inside it Esc closes it (or cancels
    // a binding) instead of ending the program.
    {{Title, Pause, Options}, KeySymbol(SDLK_o), Do(Command::Options), Once},
    {{Title, Pause, Options}, PadButton(SDL_CONTROLLER_BUTTON_BACK), Do(Command::Options), Once},
    {{Options}, KeySymbol(SDLK_ESCAPE), Do(Command::Close), Once},
    {{Options}, KeySymbol(SDLK_UP), Do(Command::ItemUp), Repeats},
    {{Options}, KeySymbol(SDLK_DOWN), Do(Command::ItemDown), Repeats},
    {{Options}, KeySymbol(SDLK_LEFT), Do(Command::ItemLeft), Repeats},
    {{Options}, KeySymbol(SDLK_RIGHT), Do(Command::ItemRight), Repeats},
    {{Options}, KeySymbol(SDLK_RETURN), Do(Command::Choose), Once},
    {{Options}, KeySymbol(SDLK_KP_ENTER), Do(Command::Choose), Once},
    {{Options}, KeySymbol(SDLK_SPACE), Do(Command::Choose), Once},
    {{Options}, KeySymbol(SDLK_DELETE), Do(Command::ClearSlot), Once},
    {{Options}, KeySymbol(SDLK_BACKSPACE), Do(Command::ClearSlot), Once},
    {{Options}, PadButton(SDL_CONTROLLER_BUTTON_B), Do(Command::Close), Once},
    {{Options}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP), Do(Command::ItemUp), Repeats},
    {{Options}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Do(Command::ItemDown), Repeats},
    {{Options}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Do(Command::ItemLeft), Repeats},
    {{Options}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Do(Command::ItemRight), Repeats},
    {{Options}, StickLean(-2), Do(Command::ItemUp), Repeats},
    {{Options}, StickLean(+2), Do(Command::ItemDown), Repeats},
    {{Options}, StickLean(-1), Do(Command::ItemLeft), Repeats},
    {{Options}, StickLean(+1), Do(Command::ItemRight), Repeats},
    {{Options}, PadButton(SDL_CONTROLLER_BUTTON_A), Do(Command::Choose), Once},
    {{Options}, PadButton(SDL_CONTROLLER_BUTTON_X), Do(Command::ClearSlot), Once},
    // The score table, and the name asked for it: the keyboard types (what no row takes is text),
    // the gamepad picks letters.
    {{Title}, KeySymbol(SDLK_d), Do(Command::Daily), Once},
    {{Title}, PadButton(SDL_CONTROLLER_BUTTON_Y), Do(Command::Daily), Once},
    {{Title, Pause}, KeySymbol(SDLK_s), Do(Command::Scores), Once},
    {{Title, Pause}, PadButton(SDL_CONTROLLER_BUTTON_X), Do(Command::Scores), Once},
    {{NameEntry}, KeySymbol(SDLK_RETURN), Do(Command::NameAccept), Once},
    {{NameEntry}, KeySymbol(SDLK_KP_ENTER), Do(Command::NameAccept), Once},
    {{NameEntry}, KeySymbol(SDLK_ESCAPE), Do(Command::NameKeep), Once},
    {{NameEntry}, KeySymbol(SDLK_BACKSPACE), Do(Command::LetterErase), Repeats},
    {{NameEntry}, KeySymbol(SDLK_UP), Do(Command::LetterNext), Repeats},
    {{NameEntry}, KeySymbol(SDLK_DOWN), Do(Command::LetterBack), Repeats},
    {{NameEntry}, KeySymbol(SDLK_RIGHT), Do(Command::LetterAdd), Repeats},
    {{NameEntry}, KeySymbol(SDLK_LEFT), Do(Command::LetterErase), Repeats},
    {{NameEntry}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP), Do(Command::LetterNext), Repeats},
    {{NameEntry}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Do(Command::LetterBack), Repeats},
    {{NameEntry}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Do(Command::LetterAdd), Once},
    {{NameEntry}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Do(Command::LetterErase), Once},
    {{NameEntry}, PadButton(SDL_CONTROLLER_BUTTON_B), Do(Command::LetterErase), Once},
    {{NameEntry}, PadButton(SDL_CONTROLLER_BUTTON_A), Do(Command::NameAccept), Once},
    {{NameEntry}, PadButton(SDL_CONTROLLER_BUTTON_START), Do(Command::NameAccept), Once},

    // The mouse: in a game the pointer aims and the left button fires (the shot leaves from the
    // column aimed at); a click starts a game from the title screen. In the options a left click
    // chooses the cell under the pointer, the wheel is the left and right arrows and the right
    // button Esc; in the name entry the wheel picks the last letter, the left button adds one, the
    // right button erases and the middle one accepts the name.
    {{Game}, PointerMotion(), Do(Command::Aim), Once},
    {{Game}, MouseButton(SDL_BUTTON_LEFT), RulesKey(Key::Space), Once},
    {{Title}, MouseButton(SDL_BUTTON_LEFT), RulesKey(Key::Enter), Once},
    {{Options}, MouseButton(SDL_BUTTON_LEFT), Do(Command::Choose), Once},
    {{Options}, MouseButton(SDL_BUTTON_RIGHT), Do(Command::Close), Once},
    {{Options}, WheelTurn(+1), Do(Command::ItemRight), Once},
    {{Options}, WheelTurn(-1), Do(Command::ItemLeft), Once},
    {{NameEntry}, WheelTurn(+1), Do(Command::LetterNext), Once},
    {{NameEntry}, WheelTurn(-1), Do(Command::LetterBack), Once},
    {{NameEntry}, MouseButton(SDL_BUTTON_LEFT), Do(Command::LetterAdd), Once},
    {{NameEntry}, MouseButton(SDL_BUTTON_RIGHT), Do(Command::LetterErase), Once},
    {{NameEntry}, MouseButton(SDL_BUTTON_MIDDLE), Do(Command::NameAccept), Once},

    // The table from S: a game chosen and watched in a second window; Esc, S and B close it.
    {{ScoreTable}, KeySymbol(SDLK_UP), Do(Command::ItemUp), Repeats},
    {{ScoreTable}, KeySymbol(SDLK_DOWN), Do(Command::ItemDown), Repeats},
    {{ScoreTable}, KeySymbol(SDLK_RETURN), Do(Command::Choose), Once},
    {{ScoreTable}, KeySymbol(SDLK_KP_ENTER), Do(Command::Choose), Once},
    {{ScoreTable}, KeySymbol(SDLK_ESCAPE), Do(Command::Close), Once},
    {{ScoreTable}, KeySymbol(SDLK_s), Do(Command::Close), Once},
    {{ScoreTable}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP), Do(Command::ItemUp), Repeats},
    {{ScoreTable}, PadButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN), Do(Command::ItemDown), Repeats},
    {{ScoreTable}, StickLean(-2), Do(Command::ItemUp), Repeats},
    {{ScoreTable}, StickLean(+2), Do(Command::ItemDown), Repeats},
    {{ScoreTable}, PadButton(SDL_CONTROLLER_BUTTON_A), Do(Command::Choose), Once},
    {{ScoreTable}, PadButton(SDL_CONTROLLER_BUTTON_B), Do(Command::Close), Once},
    {{ScoreTable}, PadButton(SDL_CONTROLLER_BUTTON_X), Do(Command::Close), Once},
    {{ScoreTable}, MouseButton(SDL_BUTTON_LEFT), Do(Command::WatchPointed), Once},
};
}  // namespace

const Controls& Controls::Standard() {
  static const Controls TheStandard(
      std::vector<ControlRow>(std::begin(StandardRows), std::end(StandardRows)));
  return TheStandard;
}

const ControlRow* Controls::Find(Context context, const Input& input) const {
  for (const ControlRow& row : rows_) {
    if (row.contexts.Has(context) && row.input == input) return &row;
  }
  return nullptr;
}

const ControlRow* Controls::FindKey(Context context, int32_t sdlKeycode,
                                    int32_t sdlScancode) const {
  for (const ControlRow& row : rows_) {
    if (!row.contexts.Has(context)) continue;
    if (row.input == KeySymbol(sdlKeycode) || row.input == KeyPlace(sdlScancode)) return &row;
  }
  return nullptr;
}

}  // namespace kerovan::app
