// The table of controls: every key of the rules has its keyboard key, keys the game does not use
// give nothing, the window's keys (the volume keys by symbol); what the inputs whose meaning
// changes with the context mean in each (Start, Space, Esc, P, the south button, the arrows);
// while paused no key but Esc reaches the rules and the pause can be left from the keyboard and a
// gamepad; and no input means two things in one context.
#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <SDL_mouse.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "AllContexts.h"
#include "app/Bindings.h"
#include "app/Controls.h"
#include "core/Keys.h"

namespace kerovan::app {
namespace {

// The scancode is looked up in SDL's current key map and passed along with the symbol, so rows
// bound to a key's place can match as well as rows bound to its symbol. A symbol that no key of
// the map gives unshifted, such as SDLK_PLUS on a US map, comes with SDL_SCANCODE_UNKNOWN, which
// leaves the symbol alone to match by. The result is null when no row fits.
const ControlRow* FindKey(Context context, SDL_Keycode key) {
  return Controls::Standard().FindKey(context, key, SDL_GetScancodeFromKey(key));
}

// Turns "no row" into nullopt, so callers can compare an absent meaning and a present one with the
// same expression.
std::optional<Action> KeyAction(Context context, SDL_Keycode key) {
  const ControlRow* row = FindKey(context, key);
  return row != nullptr ? std::optional<Action>(row->action) : std::nullopt;
}

// A key symbol takes the route through FindKey, which adds the scancode; pad, stick and mouse
// inputs have none and are looked up as they stand. Looking a key up by the bare input would leave
// out the place it sits at.
std::optional<Action> ActionOf(Context context, const Input& input) {
  if (input.device == Device::KeySymbol) return KeyAction(context, input.code);
  const ControlRow* row = Controls::Standard().Find(context, input);
  return row != nullptr ? std::optional<Action>(row->action) : std::nullopt;
}

// Checked in both directions: first each listed key must lead to its code, then each entry of
// KeyTable must be led to by a listed key.
TEST(Controls, TheKeyboardGivesEveryKeyOfTheRulesOnTheTitleAndInAGameAndRepeatsIt) {
  struct Case {
    SDL_Keycode sdl;
    uint16_t code;
  };
  // Ten keys for nine codes: the main Enter and the keypad's both give 13.
  const Case cases[] = {{SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},
                        {SDLK_LEFT, 37},   {SDLK_UP, 38},       {SDLK_RIGHT, 39},  {SDLK_c, 67},
                        {SDLK_x, 88},      {SDLK_z, 90}};
  for (Context context : {Context::Title, Context::Game}) {
    // The messages below name only the key; the trace adds which of the two contexts failed.
    SCOPED_TRACE(NameOf(context));
    for (const Case& c : cases) {
      const ControlRow* row = FindKey(context, c.sdl);
      // Fatal, because the row is dereferenced on the next lines.
      ASSERT_NE(row, nullptr) << SDL_GetKeyName(c.sdl);
      EXPECT_EQ(row->action, RulesKey(c.code)) << SDL_GetKeyName(c.sdl);
      EXPECT_TRUE(row->repeats) << SDL_GetKeyName(c.sdl) << " held is one press";
    }
  }
  // Makes the list above complete: a key added to KeyTable without a case here fails, even if the
  // controls already bind it.
  for (const KeyEntry& key : KeyTable) {
    bool reached = false;
    for (const Case& c : cases) reached = reached || c.code == key.code;
    EXPECT_TRUE(reached) << "no keyboard key gives " << key.name;
  }
}

// The keys may still do something else, so only an action that carries a rules key counts as a
// failure. F11, for one, has a row in a game, but its command is FullScreen and it passes; a key
// with no row passes too.
TEST(Controls, OtherKeysGiveTheRulesNothing) {
  for (Context context : {Context::Title, Context::Game}) {
    for (SDL_Keycode key : {SDLK_F1, SDLK_F11, SDLK_LSHIFT, SDLK_KP_4, SDLK_KP_8, SDLK_PERIOD,
                            SDLK_DELETE, SDLK_a, SDLK_0, SDLK_DOWN, SDLK_TAB}) {
      const std::optional<Action> action = KeyAction(context, key);
      EXPECT_FALSE(action && action->command == Command::RulesKey)
          << SDL_GetKeyName(key) << " reaches the rules on the " << NameOf(context);
    }
  }
}

// The window's keys in a game; the volume keys go by their symbol on any layout.
TEST(Controls, TheWindowsKeysByTheirSymbols) {
  // A command of nullopt means that the key must have no row at all in a game; repeats is then
  // never read.
  struct Case {
    SDL_Keycode sdl;
    std::optional<Command> command;
    bool repeats;
  };
  // Only the volume keys are expected to repeat while held. Plus and equals both raise the volume,
  // while underscore is expected to give nothing although minus lowers it.
  const Case cases[] = {
      {SDLK_F11, Command::FullScreen, false},
      {SDLK_F2, Command::ColourMarks, false},
      {SDLK_p, Command::Pause, false},
      {SDLK_PAUSE, Command::Pause, false},
      {SDLK_m, Command::Mute, false},
      {SDLK_MINUS, Command::VolumeDown, true},
      {SDLK_KP_MINUS, Command::VolumeDown, true},
      {SDLK_PLUS, Command::VolumeUp, true},
      {SDLK_EQUALS, Command::VolumeUp, true},
      {SDLK_KP_PLUS, Command::VolumeUp, true},
      {SDLK_UNDERSCORE, std::nullopt, false},
      {SDLK_KP_EQUALS, std::nullopt, false},
      {SDLK_F1, std::nullopt, false},
      {SDLK_o, std::nullopt, false},
  };
  for (const Case& c : cases) {
    const ControlRow* row = FindKey(Context::Game, c.sdl);
    // Compares presence with presence, so a missing row and an unexpected one both fail. Past this
    // line the row and the expected command are either both there or both absent, which is what
    // makes the two dereferences below valid.
    ASSERT_EQ(row != nullptr, c.command.has_value()) << SDL_GetKeyName(c.sdl);
    if (row == nullptr) continue;
    EXPECT_EQ(row->action, Do(*c.command)) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(row->repeats, c.repeats) << SDL_GetKeyName(c.sdl);
  }
}

// The inputs whose meaning changes with the context, in each context.
TEST(Controls, WhatAnInputMeansInEachContext) {
  constexpr std::optional<Action> None;
  // These short names stand for actions, not inputs: Fire is the rules' Space key whichever button
  // sends it, so the south button's Fire and the space bar's are the same value.
  constexpr Action Enter = RulesKey(Key::Enter), Fire = RulesKey(Key::Space),
                   Esc = RulesKey(Key::Esc);
  constexpr Action Left = RulesKey(Key::Left), Pause = Do(Command::Pause), Pace = Do(Command::Pace);
  constexpr Action Choose = Do(Command::Choose), Focus = Do(Command::MoveFocus);
  constexpr Action Marks = Do(Command::ColourMarks), Mute = Do(Command::Mute),
                   End = Do(Command::End);
  constexpr Action Options = Do(Command::Options), Close = Do(Command::Close),
                   ItemLeft = Do(Command::ItemLeft);
  constexpr Action Scores = Do(Command::Scores), Accept = Do(Command::NameAccept),
                   Keep = Do(Command::NameKeep), Erase = Do(Command::LetterErase),
                   Next = Do(Command::LetterNext), Add = Do(Command::LetterAdd);
  // The meanings are matched to AllContexts by index alone, so their order must follow it. A row
  // with too few entries still compiles, and the rest count as "no meaning"; a context added to
  // AllContexts therefore needs a column in each row.
  struct Case {
    const char* input;
    Input at;
    // title, game, pause, dialog, watching, watching paused, options, name entry, score table
    std::array<std::optional<Action>, AllContexts.size()> meanings;
  };
  // Read a row across: the east button fires on the title and in a game, does nothing in the next
  // four contexts, closes the options, erases in the name entry and closes the score table. The
  // sign given to StickLean is the direction: -1 is left, -2 up and +2 down.
  const Case cases[] = {
      {"Start",
       PadButton(SDL_CONTROLLER_BUTTON_START),
       {Enter, Pause, Pause, Choose, Pause, Pause, None, Accept, None}},
      {"the south button",
       PadButton(SDL_CONTROLLER_BUTTON_A),
       {Fire, Fire, None, Choose, Pace, None, Choose, Accept, Choose}},
      {"the east button",
       PadButton(SDL_CONTROLLER_BUTTON_B),
       {Fire, Fire, None, None, None, None, Close, Erase, Close}},
      {"Back",
       PadButton(SDL_CONTROLLER_BUTTON_BACK),
       {Options, None, Options, None, None, None, Options, None, None}},
      {"the d-pad's left",
       PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
       {Left, Left, None, Focus, None, None, ItemLeft, Erase, None}},
      {"the stick leaning left",
       StickLean(-1),
       {Left, Left, None, None, None, None, ItemLeft, None, None}},
      {"the stick leaning down",
       StickLean(+2),
       {None, None, None, None, None, None, Do(Command::ItemDown), None, Do(Command::ItemDown)}},
      {"Space", KeySymbol(SDLK_SPACE), {Fire, Fire, None, Choose, Pace, Pace, Choose, None, None}},
      {"Esc", KeySymbol(SDLK_ESCAPE), {Esc, Esc, Esc, None, End, End, Close, Keep, Close}},
      {"O", KeySymbol(SDLK_o), {Options, None, Options, None, None, None, Options, None, None}},
      {"P", KeySymbol(SDLK_p), {None, Pause, Pause, None, Pause, Pause, None, None, None}},
      {"Left", KeySymbol(SDLK_LEFT), {Left, Left, None, Focus, None, None, ItemLeft, Erase, None}},
      {"Tab", KeySymbol(SDLK_TAB), {None, None, None, Focus, None, None, None, None, None}},
      {"Enter",
       KeySymbol(SDLK_RETURN),
       {Enter, Enter, None, Choose, None, None, Choose, Accept, Choose}},
      {"F2", KeySymbol(SDLK_F2), {Marks, Marks, Marks, None, Marks, Marks, None, None, None}},
      {"M", KeySymbol(SDLK_m), {Mute, Mute, Mute, Mute, Mute, Mute, None, None, Mute}},
      {"S", KeySymbol(SDLK_s), {Scores, None, Scores, None, None, None, None, None, Close}},
      {"D",
       KeySymbol(SDLK_d),
       {Do(Command::Daily), None, None, None, None, None, None, None, None}},
      {"the north button",
       PadButton(SDL_CONTROLLER_BUTTON_Y),
       {Do(Command::Daily), None, None, None, None, None, None, None, None}},
      {"the west button",
       PadButton(SDL_CONTROLLER_BUTTON_X),
       {Scores, None, Scores, None, None, None, Do(Command::ClearSlot), None, Close}},
      {"Up",
       KeySymbol(SDLK_UP),
       {RulesKey(Key::Up), RulesKey(Key::Up), None, Focus, None, None, Do(Command::ItemUp), Next,
        Do(Command::ItemUp)}},
      {"the d-pad's right",
       PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
       {RulesKey(Key::Right), RulesKey(Key::Right), None, Focus, None, None, Do(Command::ItemRight),
        Add, None}},
      {"Down",
       KeySymbol(SDLK_DOWN),
       {None, None, None, Focus, None, None, Do(Command::ItemDown), Do(Command::LetterBack),
        Do(Command::ItemDown)}},
      {"the stick leaning up",
       StickLean(-2),
       {None, None, None, None, None, None, Do(Command::ItemUp), None, Do(Command::ItemUp)}},
      // The pointer aims only in a game: not on the title, paused, in the dialog or watching.
      {"the pointer's motion",
       PointerMotion(),
       {None, Do(Command::Aim), None, None, None, None, None, None, None}},
      {"the left button",
       MouseButton(SDL_BUTTON_LEFT),
       {Enter, Fire, None, None, None, None, Choose, Add, Do(Command::WatchPointed)}},
      {"the right button",
       MouseButton(SDL_BUTTON_RIGHT),
       {None, None, None, None, None, None, Close, Erase, None}},
      {"the middle button",
       MouseButton(SDL_BUTTON_MIDDLE),
       {None, None, None, None, None, None, None, Accept, None}},
      {"the wheel turned away",
       WheelTurn(+1),
       {None, None, None, None, None, None, Do(Command::ItemRight), Next, None}},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < AllContexts.size(); ++i) {
      // None is checked as strictly as an action: an input that gains a meaning in a context where
      // the row says None fails here.
      EXPECT_EQ(ActionOf(AllContexts[i], c.at), c.meanings[i])
          << c.input << " on the " << NameOf(AllContexts[i]);
    }
  }
}

// Nothing but Esc reaches the rules while paused, and the pause can be left from the keyboard and
// from a gamepad.
TEST(Controls, WhilePausedOnlyEscReachesTheRulesAndThePauseCanBeLeft) {
  // In WatchingPaused Esc is the End command and not a rules key, so the check on rules keys holds
  // there without needing Esc.
  for (Context paused : {Context::Pause, Context::WatchingPaused}) {
    // Reset for each context, so a way out of one pause can't stand in for a missing way out of
    // the other.
    bool keyboard = false, gamepad = false;
    // Walks the table itself instead of asking for chosen inputs, so a row that no other test
    // names is covered too.
    for (const ControlRow& row : Controls::Standard().Rows()) {
      if (!row.contexts.Has(paused)) continue;
      if (row.action.command == Command::RulesKey) {
        EXPECT_EQ(row.action.key, Key::Esc)
            << "the rules take " << row.action.key << " while paused";
      }
      // Only the Pause command counts as leaving the pause; Esc, whatever it does there, does not.
      if (row.action.command != Command::Pause) continue;
      // Either way of binding a key will do, by symbol or by place.
      keyboard =
          keyboard || row.input.device == Device::KeySymbol || row.input.device == Device::KeyPlace;
      gamepad = gamepad || row.input.device == Device::PadButton;
    }
    EXPECT_TRUE(keyboard) << "no key leaves the " << NameOf(paused);
    EXPECT_TRUE(gamepad) << "no gamepad button leaves the " << NameOf(paused);
  }
}

// A mouse button held down acts once: no mouse row repeats.
TEST(Controls, NoMouseInputRepeats) {
  // Counts the rows examined; without the check at the end, a table with no mouse rows would pass.
  int rows = 0;
  for (const ControlRow& row : Controls::Standard().Rows()) {
    const Device device = row.input.device;
    // The three devices that make up the mouse; rows of another kind are skipped, so a further
    // mouse device would have to be named here.
    if (device != Device::MouseButton && device != Device::Pointer && device != Device::Wheel) {
      continue;
    }
    ++rows;
    EXPECT_FALSE(row.repeats) << "a mouse row repeats";
  }
  EXPECT_GT(rows, 0);
}

// The same input may stand in several rows as long as their contexts don't overlap: Start is Enter
// on the title and Pause in a game. Only two rows that both hold in one context are compared.
TEST(Controls, NoInputMeansTwoThingsInOneContext) {
  const std::vector<ControlRow>& rows = Controls::Standard().Rows();
  for (Context context : AllContexts) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Starting after i compares each pair once and keeps a row from being compared with itself,
      // which would look like a clash.
      for (size_t j = i + 1; j < rows.size(); ++j) {
        if (!rows[i].contexts.Has(context) || !rows[j].contexts.Has(context)) continue;
        EXPECT_FALSE(SameInput(rows[i].input, rows[j].input))
            << "rows " << i << " and " << j << " share an input on the " << NameOf(context);
      }
    }
  }
}

}  // namespace
}  // namespace kerovan::app
