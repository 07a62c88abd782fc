// The options screen without a window: the cursor's moves, what each line's choice does (the
// settings through the window's effects, "restore the defaults"), a binding cancelled, and the
// words the screen says for a bound, moved and refused key.
#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/OptionsScreen.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

// The screen works on real controls kept in a temporary folder, while its four effects change
// settings_ and note themselves in effects_, so a test can check both the outcome and the order of
// calls.
class OptionsScreenTest : public ::testing::Test {
 protected:
  OptionsScreenTest() : controls_(folder_.File("kerovan.ini"), said_) { screen_.Open(); }
  void Do(const std::vector<Command>& commands) {
    for (Command command : commands) screen_.Act(command);
  }
  // Goes down to line `line` from the top.
  void GoTo(int line) {
    // Twenty moves up are more than the screen has lines, so the cursor ends at the top from
    // wherever it was. This relies on the cursor stopping there: if it wrapped round, the count
    // down would start from the wrong line.
    for (int i = 0; i < 20; ++i) screen_.Act(Command::ItemUp);
    for (int i = 0; i < line; ++i) screen_.Act(Command::ItemDown);
  }
  std::string Message() const { return screen_.View().message; }

  testing::TempFolder folder_;
  // Declared before controls_, whose constructor takes it along with a path in folder_.
  std::ostringstream said_;
  PlayerControls controls_;
  Settings settings_;
  std::vector<std::string> effects_;
  // The sound effect gets volume and mute together but notes only the volume, so a change of mute
  // appears as the same volume again. The other two effects are switches: calling one twice puts
  // its setting back.
  OptionsScreen screen_{controls_,
                        {[this]() -> const Settings& { return settings_; },
                         [this](int32_t volume, bool mute) {
                           settings_.volume = volume;
                           settings_.mute = mute;
                           effects_.push_back("sound " + std::to_string(volume));
                         },
                         [this] {
                           settings_.colourMarks = !settings_.colourMarks;
                           effects_.push_back("marks");
                         },
                         [this] {
                           settings_.fullScreen = !settings_.fullScreen;
                           effects_.push_back("full screen");
                         }}};
};

// Line numbers from the top, counted from 0. An action's line is also its index in the bindings,
// as in pad[Fire].
constexpr int Fire = 2, Mute = 5, Volume = 10, ColourMarksLine = 12, Defaults = 14;

// The cases share one screen and build on each other: F replaces the key in cell 0, Z leaves Left
// for cell 1, and the two refused keys leave X in cell 2.
TEST_F(OptionsScreenTest, AKeyBoundMovedOrRefusedIsSaidInWords) {
  struct Case {
    int cell;
    SDL_Scancode key;
    const char* said;
  };
  const Case cases[] = {
      {0, SDL_SCANCODE_F, "F is Fire"},
      {1, SDL_SCANCODE_Z, "Z moved from Left to Fire"},
      {2, SDL_SCANCODE_M, "M is all Mute has: not moved"},
      {2, SDL_SCANCODE_O, "O is kept for its own use: not bound"},
  };
  for (const Case& c : cases) {
    GoTo(Fire);
    // The chosen cell is carried over from the case before, so the cursor goes back to the first
    // cell before counting right.
    for (int i = 0; i < 5; ++i) screen_.Act(Command::ItemLeft);
    for (int i = 0; i < c.cell; ++i) screen_.Act(Command::ItemRight);
    screen_.Act(Command::Choose);
    ASSERT_TRUE(screen_.Waiting());
    // A refused kind of input returns false and leaves the cell waiting, which is why the key on
    // the next line can still be taken.
    EXPECT_FALSE(screen_.Take(PadButton(SDL_CONTROLLER_BUTTON_Y))) << "a key cell took a button";
    // True means the key was used up, not that it was bound: M and O are refused and still end the
    // wait.
    EXPECT_TRUE(screen_.Take(KeyPlace(c.key)));
    EXPECT_FALSE(screen_.Waiting());
    EXPECT_EQ(Message(), c.said);
  }
  const std::vector<std::string> fire = screen_.View().lines[Fire].cells;
  EXPECT_EQ(fire[0], "F");
  EXPECT_EQ(fire[1], "Z");
  EXPECT_EQ(fire[2], "X");
  EXPECT_EQ(screen_.View().lines[Mute].cells[0], "M");
}

TEST_F(OptionsScreenTest, EscCancelsTheBindingThenClosesTheScreen) {
  GoTo(Fire);
  screen_.Act(Command::Choose);
  EXPECT_TRUE(screen_.Take(KeyPlace(SDL_SCANCODE_ESCAPE)));
  EXPECT_FALSE(screen_.Waiting());
  EXPECT_TRUE(screen_.IsOpen());
  EXPECT_EQ(controls_.Current(), Bindings::Defaults());
  // No GoTo is needed, since cancelling leaves the cursor on the same cell.
  screen_.Act(Command::Choose);
  screen_.Act(Command::Close);  // the gamepad's B while waiting cancels too
  EXPECT_FALSE(screen_.Waiting());
  EXPECT_TRUE(screen_.IsOpen());
  screen_.Act(Command::Close);
  EXPECT_FALSE(screen_.IsOpen());
}

TEST_F(OptionsScreenTest, TheSettingsLinesAndRestoringTheDefaults) {
  GoTo(Volume);
  // Two steps left take the volume from 10 to 9 and 8; the line below is the sound's mute, whose
  // choice reports "sound 8" again.
  Do({Command::ItemLeft, Command::ItemLeft, Command::ItemDown, Command::Choose});
  GoTo(ColourMarksLine);
  Do({Command::Choose, Command::ItemDown, Command::Choose});
  EXPECT_EQ(effects_,
            (std::vector<std::string>{"sound 9", "sound 8", "sound 8", "marks", "full screen"}));
  EXPECT_TRUE(settings_.mute);
  EXPECT_EQ(screen_.View().lines[Volume].cells[0], "8 of 10");
  GoTo(Fire);
  screen_.Act(Command::Choose);
  // Binding F gives the restore a changed key to undo, besides the four changed settings.
  screen_.Take(KeyPlace(SDL_SCANCODE_F));
  GoTo(Defaults);
  effects_.clear();
  // Volume and mute come back in one call. Marks and full screen can only be flipped, so each is
  // called once because it is off its default here; flipping one already at its default would
  // spoil it.
  screen_.Act(Command::Choose);
  EXPECT_EQ(settings_, Settings());
  EXPECT_EQ(effects_, (std::vector<std::string>{"sound 10", "marks", "full screen"}));
  EXPECT_EQ(controls_.Current(), Bindings::Defaults());
}

// A click on an action's cell chooses it and waits there; on its label it only goes to the line;
// on a setting's line it changes the setting; Close (the right button, or any click while waiting)
// cancels the wait and clears its words.
TEST_F(OptionsScreenTest, AClickChoosesTheCellOrSettingUnderIt) {
  // Cell 3 is the first gamepad cell, after the three for keys, so the button taken here lands in
  // pad[Fire][0].
  screen_.Click(Fire, 3);
  EXPECT_TRUE(screen_.Waiting());
  EXPECT_EQ(screen_.View().chosenLine, Fire);
  EXPECT_EQ(screen_.View().chosenCell, 3);
  EXPECT_TRUE(screen_.Take(PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER))) << "not a pad cell";
  EXPECT_EQ(controls_.Current().pad[Fire][0], PadButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));

  screen_.Click(Mute, 1);
  ASSERT_TRUE(screen_.Waiting());
  screen_.Act(Command::Close);
  EXPECT_FALSE(screen_.Waiting());
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(screen_.IsOpen());

  screen_.Click(Fire, -1);
  EXPECT_FALSE(screen_.Waiting()) << "a label started a binding";
  EXPECT_EQ(screen_.View().chosenLine, Fire);
  // On a setting's line the label works like the cell, so these two clicks flip the marks on and
  // back. The click on the volume and the one on a line that does not exist must leave no effect.
  screen_.Click(ColourMarksLine, -1);
  screen_.Click(ColourMarksLine, 0);
  screen_.Click(Volume, 0);
  screen_.Click(99, 0);
  EXPECT_EQ(effects_, (std::vector<std::string>{"marks", "marks"}));
}

// Fire starts with three keys. Clearing the first two passes without a word; X in the third cell
// is then the last one and must stay, with the reason shown.
TEST_F(OptionsScreenTest, ClearingTheLastKeyOfAnActionOfTheRulesIsRefused) {
  GoTo(Fire);
  screen_.Act(Command::ClearSlot);
  screen_.Act(Command::ItemRight);
  screen_.Act(Command::ClearSlot);
  EXPECT_EQ(Message(), "");
  screen_.Act(Command::ItemRight);
  screen_.Act(Command::ClearSlot);
  EXPECT_EQ(Message(), "Fire keeps at least one key");
  EXPECT_EQ(screen_.View().lines[Fire].cells[2], "X");
}

}  // namespace
}  // namespace kerovan::app
