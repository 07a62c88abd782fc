// The player's bindings: the defaults make the standard controls (the letter keys by their
// places), the settings file's [Keys] and [Pad] lines with what is skipped and why, binding with
// its moves and refusals, and the file's lines read back as they were written.
#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllContexts.h"
#include "app/Bindings.h"
#include "core/Keys.h"
#include "platform/IniFile.h"

namespace kerovan::app {
namespace {

// The index serves for BindableTable and for a Bindings' keys and pad alike. An unknown name fails
// the test but still returns 0, so that the caller goes on with an index instead of a special
// value.
size_t ActionNamed(const std::string& name) {
  for (size_t i = 0; i < BindableTable.size(); ++i) {
    if (name == BindableTable[i].name) return i;
  }
  ADD_FAILURE() << "no action " << name;
  return 0;
}

// What the key at `place` does in `context` with `controls`.
std::optional<Action> PlaceGives(const Controls& controls, Context context, SDL_Scancode place) {
  // FindKey wants both the symbol and the place, as a key press brings them; the symbol comes from
  // SDL's current layout.
  const ControlRow* row = controls.FindKey(context, SDL_GetKeyFromScancode(place), place);
  return row != nullptr ? std::optional<Action>(row->action) : std::nullopt;
}

// Copies the slots of either device into one type, so that the tests can treat keys and gamepad
// alike. Empty slots stay in, which keeps each index equal to its slot number.
std::vector<std::optional<Input>> Slots(const Bindings& bindings, size_t action, bool pad) {
  if (pad) return {bindings.pad[action].begin(), bindings.pad[action].end()};
  return {bindings.keys[action].begin(), bindings.keys[action].end()};
}

// What `input` gives in `context`, a key looked up as the window looks it up.
std::optional<Action> Gives(const Controls& controls, Context context, const Input& input) {
  const ControlRow* row = nullptr;
  if (input.device == Device::KeySymbol) {
    // A row holds only one half of a key, its symbol or its place; the other half is worked out
    // through the layout. Gamepad inputs have no such halves and are looked up directly.
    row = controls.FindKey(context, input.code, SDL_GetScancodeFromKey(input.code));
  } else if (input.device == Device::KeyPlace) {
    row = controls.FindKey(context, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(input.code)),
                           input.code);
  } else {
    row = controls.Find(context, input);
  }
  return row != nullptr ? std::optional<Action>(row->action) : std::nullopt;
}

// Compares each pair of rows once, and only in contexts where both hold. The same input in two
// rows is fine as long as no context has both, as with the gamepad's Start for Start and Pause.
void ExpectNoInputMeansTwoThings(const Controls& controls) {
  const std::vector<ControlRow>& rows = controls.Rows();
  for (Context context : AllContexts) {
    for (size_t i = 0; i < rows.size(); ++i) {
      for (size_t j = i + 1; j < rows.size(); ++j) {
        if (!rows[i].contexts.Has(context) || !rows[j].contexts.Has(context)) continue;
        EXPECT_FALSE(SameInput(rows[i].input, rows[j].input))
            << InputName(rows[i].input) << " means two things on the " << NameOf(context);
      }
    }
  }
}

TEST(Bindings, TheDefaultsMakeTheStandardControls) {
  const Controls made = ControlsOf(Bindings::Defaults());
  // The loop below only looks up inputs of the standard rows, so a surplus row with some other
  // input would show up only in this count.
  ASSERT_EQ(made.Rows().size(), Controls::Standard().Rows().size());
  for (const ControlRow& row : Controls::Standard().Rows()) {
    for (Context context : AllContexts) {
      const ControlRow* found = made.Find(context, row.input);
      const ControlRow* standard = Controls::Standard().Find(context, row.input);
      // Each input is tried in every context, also those its row does not hold in: there both
      // tables must find nothing, or both the same action.
      ASSERT_EQ(found != nullptr, standard != nullptr) << InputName(row.input);
      if (found == nullptr) continue;
      EXPECT_EQ(found->action, standard->action) << InputName(row.input);
      EXPECT_EQ(found->repeats, standard->repeats) << InputName(row.input);
    }
  }
}

// The rules' letter keys are the places of Z, X and C, and still give the rules their own codes.
TEST(Bindings, TheLetterKeysGoByTheirPlacesAndGiveTheirOwnCodes) {
  const Controls made = ControlsOf(Bindings::Defaults());
  const Bindings defaults = Bindings::Defaults();
  // Slots count from 0 here and from 1 in the settings file, so keys[...][1] is the file's Left2.
  EXPECT_EQ(defaults.keys[ActionNamed("Left")][1], KeyPlace(SDL_SCANCODE_Z));
  EXPECT_EQ(defaults.keys[ActionNamed("Fire")][2], KeyPlace(SDL_SCANCODE_X));
  EXPECT_EQ(defaults.keys[ActionNamed("Right")][1], KeyPlace(SDL_SCANCODE_C));
  // On a layout printing W at Z's place (AZERTY), the key there still gives Z.
  const ControlRow* row = made.FindKey(Context::Game, SDLK_w, SDL_SCANCODE_Z);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->action, RulesKey(Key::Z));
  // The reverse case: a key printing Z at the place of W gives nothing, since the symbol alone
  // does not count for a letter key.
  EXPECT_EQ(made.FindKey(Context::Game, SDLK_z, SDL_SCANCODE_W), nullptr);
}

TEST(Bindings, TheFilesLinesWithWhatIsSkippedAndWhy) {
  struct Case {
    const char* text;
    std::vector<SDL_Scancode> fireKeys;  // in slot order
    std::vector<std::string> skipped;    // "Section Key why"
  };
  // What Fire has by default; cases that leave Fire's keys alone, or whose lines for it all fail,
  // must come back to exactly this.
  const std::vector<SDL_Scancode> ownFire = {SDL_SCANCODE_SPACE, SDL_SCANCODE_UP, SDL_SCANCODE_X};
  // One valid line replaces all of an action's default keys: Fire1=F leaves F alone, without
  // Space, Up or X. A skipped line does not spoil the others, so Banana in Fire1 still lets G into
  // Fire2. Fire1=Z is refused while Left holds Z, but passes once Left1=Left has replaced Left's
  // defaults, Z among them. The skipped lines are compared in order, and that is not the file's
  // order: in the first [Pad] case Left1 is reported before Fire2.
  const Case cases[] = {
      {"", ownFire, {}},
      {"[Keys]\nFire1=F\n", {SDL_SCANCODE_F}, {}},
      {"[keys]\nfire2=Space\nFire3=Return\n",
       {SDL_SCANCODE_SPACE},
       {"Keys Fire3 is bound already"}},
      {"[Keys]\nFire1=Banana\nFire2=G\n", {SDL_SCANCODE_G}, {"Keys Fire1 names no key"}},
      {"[Keys]\nFire1=\nFire2=\nFire3=Escape\n",
       ownFire,
       {"Keys Fire3 cannot be bound to anything",
        "Keys Fire would leave the action with no key; its own keys are kept"}},
      {"[Keys]\nFire1=O\nFire2=H\n", {SDL_SCANCODE_H}, {"Keys Fire1 cannot be bound to anything"}},
      {"[Keys]\nFire1=Z\nFire2=H\n", {SDL_SCANCODE_H}, {"Keys Fire1 is bound already"}},
      // A key moves between actions within the file, whatever the order of the lines.
      {"[Keys]\nFire1=Z\nLeft1=Left\n", {SDL_SCANCODE_Z}, {}},
      {"[Pad]\nFire1=leftshoulder\nFire2=start\nLeft1=+leftx\nMute1=up\n",
       ownFire,
       {"Pad Left1 is bound already", "Pad Fire2 is bound already",
        "Pad Mute1 names no gamepad input"}},
      // The daily deal's Y on the title screen is no one's to take there.
      {"[Pad]\nFire1=y\n", ownFire, {"Pad Fire1 cannot be bound to anything"}},
      // A key without a place on the layout is named by its symbol.
      {"[Keys]\nVolumeUp1=J\nFire1=+\n", {SDL_SCANCODE_UNKNOWN}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ReadBindings read = ParseBindings(c.text);
    std::vector<SDL_Scancode> fire;
    for (const std::optional<Input>& key : read.bindings.keys[ActionNamed("Fire")]) {
      // Empty slots are passed over, so a key in Fire2 alone is expected as a list of one.
      if (!key) continue;
      // Keys bound by symbol are turned into places for the comparison. The plus sign has no key
      // of its own on the layout used here, which is why its case expects SDL_SCANCODE_UNKNOWN.
      fire.push_back(key->device == Device::KeyPlace ? static_cast<SDL_Scancode>(key->code)
                                                     : SDL_GetScancodeFromKey(key->code));
    }
    EXPECT_EQ(fire, c.fireKeys);
    std::vector<std::string> skipped;
    for (const SkippedBinding& line : read.skipped) {
      skipped.push_back(line.section + " " + line.key + " " + line.why);
    }
    EXPECT_EQ(skipped, c.skipped);
    // Holds for files with bad lines too: whatever was skipped, the result must be free of
    // clashes.
    ExpectNoInputMeansTwoThings(ControlsOf(read.bindings));
  }
}

// A key named in the file gives what the action gives; the keys it replaced give nothing.
TEST(Bindings, AKeyOfThePlayersOwnGivesTheActionAndTheOldOnesNothing) {
  const Controls made = ControlsOf(ParseBindings("[Keys]\nFire1=F\nFire2=X\n").bindings);
  // F is no key the rules know, so it gives the action's code, Space; X has a code of its own and
  // keeps it, though it now sits in Fire's second slot instead of its third.
  EXPECT_EQ(PlaceGives(made, Context::Game, SDL_SCANCODE_F), RulesKey(Key::Space));
  EXPECT_EQ(PlaceGives(made, Context::Game, SDL_SCANCODE_X), RulesKey(Key::X));
  EXPECT_EQ(PlaceGives(made, Context::Game, SDL_SCANCODE_SPACE), std::nullopt);
  // Space is lost to Fire in the game only; choosing in a dialog is not the player's to rebind and
  // stays.
  EXPECT_EQ(PlaceGives(made, Context::Dialog, SDL_SCANCODE_SPACE), Do(Command::Choose));
  const ReadBindings pad = ParseBindings("[Pad]\nFire1=leftshoulder\n");
  const Controls padMade = ControlsOf(pad.bindings);
  const ControlRow* shoulder =
      padMade.Find(Context::Game, PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  ASSERT_NE(shoulder, nullptr);
  EXPECT_EQ(shoulder->action, RulesKey(Key::Space));
  EXPECT_FALSE(shoulder->repeats);
  EXPECT_EQ(padMade.Find(Context::Game, PadButton(SDL_CONTROLLER_BUTTON_A)), nullptr);
}

TEST(Bindings, BindingMovesAnInputOrSaysWhyNot) {
  const size_t left = ActionNamed("Left"), fire = ActionNamed("Fire"), mute = ActionNamed("Mute");
  const size_t start = ActionNamed("Start"), pause = ActionNamed("Pause");
  struct Case {
    const char* what;
    size_t action;
    size_t slot;
    Input input;
    BindOutcome outcome;
    std::optional<size_t> from;  // the action it moved from or would have emptied
  };
  // An input held by another action moves only if that action keeps something on the same device:
  // Z can leave Left, which still has its arrow key, but M cannot leave Mute. Inputs with a fixed
  // use where the action holds are refused outright. Y, refused to Fire in the file test above, is
  // free for Pause, which does not hold on the title screen.
  const Case cases[] = {
      {"a free key", fire, 0, KeyPlace(SDL_SCANCODE_F), BindOutcome::Bound, std::nullopt},
      {"Z from Left", fire, 0, KeyPlace(SDL_SCANCODE_Z), BindOutcome::Moved, left},
      {"M, Mute's only key", fire, 0, KeyPlace(SDL_SCANCODE_M), BindOutcome::WouldEmpty, mute},
      {"Esc", fire, 0, KeyPlace(SDL_SCANCODE_ESCAPE), BindOutcome::NotBindable, std::nullopt},
      {"O, the options' key", fire, 0, KeyPlace(SDL_SCANCODE_O), BindOutcome::NotBindable,
       std::nullopt},
      {"Tab, the dialog's, to Mute", mute, 0, KeyPlace(SDL_SCANCODE_TAB), BindOutcome::NotBindable,
       std::nullopt},
      {"Space to its own slot", fire, 0, KeyPlace(SDL_SCANCODE_SPACE), BindOutcome::Unchanged,
       std::nullopt},
      {"the stick's right from Right", left, 1, StickLean(+1), BindOutcome::Moved,
       ActionNamed("Right")},
      {"Start's only button to Fire", fire, 0, PadButton(SDL_CONTROLLER_BUTTON_START),
       BindOutcome::WouldEmpty, start},
      {"Back, the options' button", fire, 0, PadButton(SDL_CONTROLLER_BUTTON_BACK),
       BindOutcome::NotBindable, std::nullopt},
      // Start and Pause never hold at once: they share the gamepad's Start.
      {"Y to Pause", pause, 1, PadButton(SDL_CONTROLLER_BUTTON_Y), BindOutcome::Bound,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh defaults for each case, so that no case depends on the one before.
    Bindings bindings = Bindings::Defaults();
    const BindResult result = Bind(bindings, c.action, c.slot, c.input);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.from) {
      EXPECT_EQ(result.other, *c.from);
    }
    const bool changed = c.outcome == BindOutcome::Bound || c.outcome == BindOutcome::Moved;
    // A refused or unchanged binding must leave every slot as it was, not just report its outcome.
    EXPECT_EQ(bindings != Bindings::Defaults(), changed);
    if (!changed) continue;
    // Every key in the cases is given by place, so any other device means the gamepad; a case with
    // a key symbol would look in the wrong slots.
    const bool pad = c.input.device != Device::KeyPlace;
    EXPECT_EQ(Slots(bindings, c.action, pad)[c.slot], c.input);
    if (c.from) {
      // A move empties the old slot; the input may not stay behind in any slot of the action it
      // left.
      for (const auto& slot : Slots(bindings, *c.from, pad)) EXPECT_NE(slot, c.input);
    }
    ExpectNoInputMeansTwoThings(ControlsOf(bindings));
  }
  Bindings shared = Bindings::Defaults();
  const Input shoulder = PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  ASSERT_EQ(Bind(shared, pause, 1, shoulder).outcome, BindOutcome::Bound);
  // Bound and not Moved: Start and Pause hold in no common context, so the button is not taken
  // from Pause.
  EXPECT_EQ(Bind(shared, start, 1, shoulder).outcome, BindOutcome::Bound);
  EXPECT_EQ(shared.pad[pause][1], shoulder) << "Pause lost the shoulder button to Start";
}

TEST(Bindings, ClearingKeepsAKeyForEachActionOfTheRules) {
  Bindings bindings = Bindings::Defaults();
  const size_t start = ActionNamed("Start"), mute = ActionNamed("Mute");
  EXPECT_EQ(Clear(bindings, start, 0, false).outcome, BindOutcome::Bound);
  // Start has two keys by default; with slot 0 cleared, slot 1 holds the last one and is refused.
  EXPECT_EQ(Clear(bindings, start, 1, false).outcome, BindOutcome::LastOfAction);
  EXPECT_TRUE(bindings.keys[start][1].has_value());
  // Mute may be left without a key when the player clears it, although Bind refuses to take that
  // same key away for another action.
  EXPECT_EQ(Clear(bindings, mute, 0, false).outcome, BindOutcome::Bound);
  EXPECT_FALSE(bindings.keys[mute][0].has_value()) << "Mute is no action of the rules";
  EXPECT_EQ(Clear(bindings, start, 0, true).outcome, BindOutcome::Bound) << "nor is the gamepad";
}

// What is written reads back as it was, keys bound by their symbol written by their place.
TEST(Bindings, TheWrittenLinesReadBackAsTheyWere) {
  Bindings bindings = Bindings::Defaults();
  Bind(bindings, ActionNamed("Fire"), 0, KeyPlace(SDL_SCANCODE_F));
  // Z comes from Left's second slot, which is left empty, and pushes Up out of Fire's; X stays in
  // the third. The Left2 and Fire2 lines expected below follow from this.
  Bind(bindings, ActionNamed("Fire"), 1, KeyPlace(SDL_SCANCODE_Z));
  Bind(bindings, ActionNamed("Pause"), 1, PadButton(SDL_CONTROLLER_BUTTON_Y));
  // An action with no key at all must read back that way, without its defaults returning and
  // without a skipped line.
  Clear(bindings, ActionNamed("Mute"), 0, false);
  std::string text;
  for (size_t action = 0; action < BindableCount; ++action) {
    for (bool pad : {false, true}) {
      for (const BindingLine& line : LinesOf(bindings, action, pad)) {
        // Each line is set into the text built so far, as saving into an existing settings file
        // would do.
        text = platform::SetIniValue(text, line.section, line.key, line.value);
      }
    }
  }
  // Empty slots are written out too, so the file says that Left has lost Z.
  EXPECT_NE(text.find("[Keys]\nLeft1=Left\nLeft2=\nLeft3=\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Fire1=F\nFire2=Z\nFire3=X\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Pause2=y\n"), std::string::npos) << text;
  const ReadBindings read = ParseBindings(text);
  EXPECT_TRUE(read.skipped.empty());
  // The controls are compared by what their inputs give, not the bindings themselves: a key bound
  // by symbol comes back bound by place, so the two need not be equal.
  const Controls written = ControlsOf(bindings), readBack = ControlsOf(read.bindings);
  for (const ControlRow& row : written.Rows()) {
    for (Context context : AllContexts) {
      EXPECT_EQ(Gives(readBack, context, row.input), Gives(written, context, row.input))
          << InputName(row.input) << " in context " << static_cast<int>(context);
    }
  }
}

}  // namespace
}  // namespace kerovan::app
