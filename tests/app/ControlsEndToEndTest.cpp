// The player's own keys in the real program: the settings file's [Keys] lines, a line that names
// nothing usable, and the rules' letter keys found by their places on a French layout.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EndToEnd.h"

namespace kerovan::testing {
namespace {

void WriteSettings(GameRun& run, const std::string& text) {
  std::filesystem::create_directories(run.ConfigHome().File("kerovan"));
  WriteText(run.SettingsFile(), text);
}

// F fires and Space no longer does; the junk line costs one line naming the file and the key.
TEST_F(EndToEnd, KeysOfTheSettingsFileReplaceTheActionsOwn) {
  GameRun run(x_.DisplayName());
  WriteSettings(run, "[Keys]\nFire1=F\nFire2=Banana\n");
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> game = StartGame(main, 0);
  ASSERT_NE(game, nullptr) << "Enter did not start a game";
  // Space does nothing: the Left after it is seen, and no shot with it.
  x_.Keys({"space", "Left"});
  game->PressKey(Key::Left);
  game->Ticks(200);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "Space fired, or Left did not move";
  x_.Keys({"f"});
  game->PressKey(Key::Space);
  game->Ticks(200);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "F did not fire";
  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  const std::string said = run.ErrorOutput();
  EXPECT_EQ(CountLines(said, "Kerovan:"), 1) << said;
  EXPECT_EQ(CountLines(said, run.SettingsFile() + "\": [Keys] Fire2=Banana names no key"), 1)
      << said;
}

// On a French layout the keys at the places of Z and C (printing W and C) move the cannon, and the
// key printing Z (at W's place) does nothing.
TEST_F(EndToEnd, TheLetterKeysAreFoundByTheirPlacesOnAFrenchLayout) {
  const std::string layout = "setxkbmap -display " + x_.DisplayName() + " fr";
  ASSERT_EQ(std::system(layout.c_str()), 0) << "setxkbmap (x11-xkb-utils) could not set fr";
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> game = StartGame(main, 0);
  ASSERT_NE(game, nullptr) << "Enter did not start a game";
  x_.Keys({"w", "w", "z", "c"});  // left, left, nothing, right
  game->PressKey(Key::Z);
  game->PressKey(Key::Z);
  game->PressKey(Key::C);
  game->Ticks(1);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "the keys at Z's and C's places do not move";
  x_.Keys({"x"});
  game->PressKey(Key::X);
  game->Ticks(200);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "the key at X's place does not fire";
  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
}

// The options screen by keys alone: F bound to Fire, Z moved there from Left, M refused (it is all
// Mute has); the file holds it at once, and the next run plays with F.
TEST_F(EndToEnd, KeysBoundInTheOptionsAreKeptAndWorkInTheNextRun) {
  GameRun first(x_.DisplayName());
  first.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_TRUE(WaitForTitle(main, *title)) << "no title screen";
  view::WindowOverlay hinted;
  hinted.ShowHint(true);
  EXPECT_TRUE(
      SameAsStage(Client(main), hinted.Picture(title->Stage(), WholeStage, false), WholeStage))
      << "the title does not show the options' hint";
  // Fire is the third line; its first cell, then the second, then the third.
  x_.Keys({"o", "Down", "Down", "Return", "f", "Right", "Return", "z", "Right", "Return", "m"});
  const std::string bound = "Fire1=F\nFire2=Z\nFire3=X\n";
  EXPECT_TRUE(WaitFor(
      [&] {
        return std::filesystem::exists(first.SettingsFile()) &&
               ReadText(first.SettingsFile()).find(bound) != std::string::npos;
      },
      15s))
      << "F and Z are not Fire's in the file";
  // The refusal is awaited through a key the screen then takes: Esc closes it, a second one ends.
  x_.Keys({"Escape", "Escape"});
  EXPECT_EQ(first.WaitForExit(15s), 0) << first.ErrorOutput();
  const std::string text = ReadText(first.SettingsFile());
  EXPECT_NE(text.find("Left1=Left\nLeft2=\nLeft3=\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Mute"), std::string::npos) << "M left Mute: " << text;

  GameRun second(x_.DisplayName());
  second.SetEnvironment("XDG_CONFIG_HOME", first.ConfigHome().Path().string());
  second.Start();
  main = MainWindow();
  std::unique_ptr<Replay> game = StartGame(main, 0);
  ASSERT_NE(game, nullptr) << "Enter did not start a game";
  x_.Keys({"space", "m", "f"});  // nothing, the mute (not a shot), a shot
  game->PressKey(Key::Space);
  game->Ticks(200);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "F did not fire, or Space or M did";
  x_.Keys({"Escape"});
  EXPECT_EQ(second.WaitForExit(15s), 0) << second.ErrorOutput();
  EXPECT_EQ(CountLines(first.ErrorOutput() + second.ErrorOutput(), "Kerovan:"), 0);
}

}  // namespace
}  // namespace kerovan::testing
