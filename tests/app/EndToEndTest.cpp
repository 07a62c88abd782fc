// The real program in a real window on a private X server: keys in through XTest, pixels out
// through XGetImage, compared with the frames that the rules and the painter make without a window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "EndToEnd.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

namespace kerovan::testing {
namespace {

TEST_F(EndToEnd, TitleThenAGameWithFireAndMovesThenEscEnds) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  EXPECT_EQ(main.x, (1280 - ClientWidth) / 2);  // centred
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_TRUE(WaitForTitle(main, *title)) << "no title screen";

  std::unique_ptr<Replay> game = StartGame(main, 0);
  ASSERT_NE(game, nullptr) << "Enter did not show a new game's first frame";
  int panels = 0;
  for (int row = 0; row < PlayRows; ++row) {
    for (int col = 0; col < PlayColumns; ++col) panels += game->State().Cells[row][col].Kind >= 0;
  }
  EXPECT_EQ(panels, 39);

  // A fired panel flies up and joins the cannon's column; the board settles.
  x_.Keys({"space"});
  game->PressKey(Key::Space);
  game->Ticks(200);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "the shot did not land as the rules say";

  // The cannon stops at the left edge, then at the right edge.
  x_.Keys(std::vector<std::string>(8, "Left"));
  for (int i = 0; i < 8; ++i) game->PressKey(Key::Left);
  game->Ticks(1);
  EXPECT_EQ(game->State().CannonX, 30);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "the cannon is not at the left edge";
  x_.Keys(std::vector<std::string>(14, "Right"));
  for (int i = 0; i < 14; ++i) game->PressKey(Key::Right);
  game->Ticks(1);
  EXPECT_EQ(game->State().CannonX, 798);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "the cannon is not at the right edge";

  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 0) << run.ErrorOutput();
  EXPECT_FALSE(std::filesystem::exists(run.HighScoreFile())) << "Esc must save nothing";
}

// The window manager's close box during a game ends the program at once, as a success, saving
// nothing.
TEST_F(EndToEnd, TheCloseBoxDuringAGameEndsWithSuccessSavingNothing) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> game = StartGame(main, 0);
  ASSERT_NE(game, nullptr) << "Enter did not show a new game's first frame";
  x_.CloseBox(main.id);
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 0) << run.ErrorOutput();
  EXPECT_FALSE(std::filesystem::exists(run.HighScoreFile())) << "the close box must save nothing";
}

TEST_F(EndToEnd, GameOverSavesShowsTheDialogAndAgainShowsTheNewHighScore) {
  GameRun run(x_.DisplayName());
  platform::CreateFolders(run.DataHome().File("kerovan"));
  const std::string others = "; my scores\n[Other]\nA=1\n";
  WriteText(run.HighScoreFile(), others + "[HIGHSCORE]\nKRVHS=-5\n");
  run.FillScoreTable();
  run.Start();
  ScreenWindow main = MainWindow();
  ASSERT_NE(StartGame(main, -5), nullptr) << "the first game does not show the stored -5";

  FireUntilGameOver();
  std::optional<ScreenWindow> dialog = Shown(DialogWidth, DialogHeight);
  ASSERT_TRUE(dialog) << "no game-over dialog";
  EXPECT_EQ(dialog->x, 320);
  EXPECT_EQ(dialog->y, 327);

  // A score of 0 or more beats the stored -5; the file keeps everything else; the last frame's
  // score is the value written.
  int32_t saved = platform::IniFile(run.HighScoreFile()).ReadInteger("HIGHSCORE", "KRVHS", -99);
  EXPECT_GE(saved, 0);
  EXPECT_TRUE(ReadText(run.HighScoreFile()).starts_with(others));
  view::StagePainter hud;
  GameState shown;
  shown.HighScore = -5;
  shown.Score = saved;
  hud.FillStage(Fill::Black);
  hud.DrawHud(shown);
  EXPECT_TRUE(SameAsStage(Client(main), hud.Stage(), HudRegion))
      << "the file does not hold the score of the last frame";

  // "again" has the focus; Esc does nothing: the Tab after it moves the focus in the dialog still
  // shown, and the Tab after that brings it back.
  EXPECT_TRUE(ButtonFocused(*dialog, 8));
  EXPECT_FALSE(ButtonFocused(*dialog, 136));
  x_.Keys({"Escape", "Tab"});
  EXPECT_TRUE(WaitFor([&] { return ButtonFocused(*dialog, 136); }, 5s))
      << "Esc closed the dialog, or Tab did not move the focus";
  EXPECT_TRUE(Shown(DialogWidth, DialogHeight)) << "Esc closed the dialog";
  EXPECT_FALSE(run.WaitForExit(0ms)) << "Esc ended the program";
  x_.Keys({"Tab"});
  ASSERT_TRUE(WaitFor([&] { return ButtonFocused(*dialog, 8); }, 5s));

  // Enter chooses "again": the dialog goes and a new game shows the new high score.
  ASSERT_NE(StartGame(main, saved), nullptr) << "no new game showing the high score " << saved;
  EXPECT_FALSE(Shown(DialogWidth, DialogHeight));

  // Meanwhile a second copy of the game, sharing the data folder, stores a higher score: this
  // game's over keeps it rather than writing back the score it read at its deal.
  const int32_t others_best = saved + 99999;
  WriteText(run.HighScoreFile(), "[HIGHSCORE]\nKRVHS=" + std::to_string(others_best) + "\n");

  // The same dialog again, with the focus on "again" afresh; Tab moves it, Enter chooses "end".
  FireUntilGameOver();
  dialog = Shown(DialogWidth, DialogHeight);
  ASSERT_TRUE(dialog) << "no second game-over dialog";
  EXPECT_TRUE(ButtonFocused(*dialog, 8));
  x_.Keys({"Tab"});
  EXPECT_TRUE(WaitFor([&] { return ButtonFocused(*dialog, 136); }, 3s));
  EXPECT_FALSE(ButtonFocused(*dialog, 8));
  x_.Keys({"Return"});
  EXPECT_EQ(run.WaitForExit(15s), 0);
  EXPECT_EQ(platform::IniFile(run.HighScoreFile()).ReadInteger("HIGHSCORE", "KRVHS", -99),
            others_best)
      << "the other copy's higher score was lost";
}

TEST_F(EndToEnd, AFailedSaveIsReportedOnceAndTheDialogStillComes) {
  GameRun run(x_.DisplayName());
  WriteText(run.DataHome().File("kerovan"), "a file where the data folder should be");
  const std::string saveFailed = "cannot write \"" + run.HighScoreFile() + "\"";
  run.Start();
  ScreenWindow main = MainWindow();
  ASSERT_NE(StartGame(main, 0), nullptr);

  FireUntilGameOver();
  std::optional<ScreenWindow> box = ErrorBox();
  ASSERT_TRUE(box) << "no error box";
  EXPECT_FALSE(Shown(DialogWidth, DialogHeight));
  EXPECT_EQ(CountLines(run.ErrorOutput(), saveFailed), 1) << run.ErrorOutput();

  x_.KeyToWindow(box->id, "Return");
  ASSERT_TRUE(WaitFor([&] { return Shown(DialogWidth, DialogHeight).has_value(); }, 10s));
  // The dialog answers a Tab: whatever the answered box set off has been done by then.
  std::optional<ScreenWindow> dialog = Shown(DialogWidth, DialogHeight);
  x_.Keys({"Tab"});
  EXPECT_TRUE(WaitFor([&] { return ButtonFocused(*dialog, 136); }, 5s)) << "Tab did nothing";
  EXPECT_FALSE(ErrorBox()) << "the error was shown again";
  EXPECT_EQ(CountLines(run.ErrorOutput(), saveFailed), 1) << run.ErrorOutput();

  // A mouse click on "again" starts a new game; its game over reports the failure once more.
  x_.Click(dialog->x + 8 + 60, dialog->y + 64 + 12);
  ASSERT_TRUE(WaitFor([&] { return !Shown(DialogWidth, DialogHeight).has_value(); }, 10s));
  FireUntilGameOver();
  box = ErrorBox();
  ASSERT_TRUE(box) << "no error box at the second game over";
  EXPECT_EQ(CountLines(run.ErrorOutput(), saveFailed), 2) << run.ErrorOutput();
  // The file could not be read either: said once in the run, not at each deal.
  EXPECT_EQ(CountLines(run.ErrorOutput(), "cannot read \"" + run.HighScoreFile() + "\""), 1)
      << run.ErrorOutput();
  x_.KeyToWindow(box->id, "Return");
  ASSERT_TRUE(WaitFor([&] { return Shown(DialogWidth, DialogHeight).has_value(); }, 10s));

  // The dialog's close box answers like "end".
  x_.CloseBox(Shown(DialogWidth, DialogHeight)->id);
  EXPECT_EQ(run.WaitForExit(15s), 0);
}

TEST_F(EndToEnd, AMissingSoundFileEndsTheStartWithAFailureStatus) {
  // The first player's file is missing: it is reported, the later players stay closed, and the
  // start reports the title music's player.
  GameRun run(x_.DisplayName(), {std::string(CueFile(Cue::ShotCue))});
  run.Start();
  for (const std::string_view file : {CueFile(Cue::ShotCue), CueFile(Cue::TitleMusic)}) {
    ASSERT_TRUE(WaitFor([&] { return ErrorBox().has_value(); }, 30s))
        << "no error box for " << file << ": " << run.ErrorOutput();
    EXPECT_NE(run.ErrorOutput().find(file), std::string::npos) << run.ErrorOutput();
    EXPECT_FALSE(Shown(ClientWidth, ClientHeight)) << "the main window was shown";
    x_.KeyToWindow(ErrorBox()->id, "Return");
    ASSERT_TRUE(WaitFor([&] { return !ErrorBox().has_value(); }, 10s));
  }
  std::optional<int> status = run.WaitForExit(15s);
  ASSERT_TRUE(status);
  EXPECT_NE(*status, 0);
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 2) << run.ErrorOutput();
}

TEST_F(EndToEnd, F2PutsTheColourMarksOnAndTheNextStartKeepsThem) {
  GameRun first(x_.DisplayName());
  first.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> game = StartGame(main, 0);
  ASSERT_NE(game, nullptr) << "the marks are on before F2";
  x_.Keys({"F2"});
  ShowColourMarks(*game, true);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "F2 did not put the marks on";
  EXPECT_EQ(ReadText(first.SettingsFile()), "[Display]\nColourMarks=true\n");
  x_.Keys({"Escape"});
  ASSERT_EQ(first.WaitForExit(15s), 0) << first.ErrorOutput();

  // The next start has them from its first game on; F2 takes them off again.
  GameRun second(x_.DisplayName());
  second.SetEnvironment("XDG_CONFIG_HOME", first.ConfigHome().Path().string());
  second.Start();
  main = MainWindow();
  game = StartGame(main, 0, /*colourMarks=*/true);
  ASSERT_NE(game, nullptr) << "the marks are not on at the next start";
  x_.Keys({"F2"});
  ShowColourMarks(*game, false);
  EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << "F2 did not take the marks off";
  EXPECT_EQ(ReadText(first.SettingsFile()), "[Display]\nColourMarks=false\n");
  x_.Keys({"Escape"});
  EXPECT_EQ(second.WaitForExit(15s), 0) << second.ErrorOutput();
  EXPECT_EQ(CountLines(first.ErrorOutput() + second.ErrorOutput(), "Kerovan:"), 0);
}

// A settings file that cannot be used costs one line on standard error, naming it; F2 still works.
TEST_F(EndToEnd, TheGamePlaysOnWhenTheSettingsFileCannotBeUsed) {
  struct Case {
    const char* what;
    std::function<void(GameRun&)> prepare;
    const char* said;
  };
  const Case cases[] = {
      {"a folder in place of the file",
       [](GameRun& run) { std::filesystem::create_directories(run.SettingsFile()); },
       "Is a directory"},
      {"an unwritable folder",
       [](GameRun& run) {
         const std::string folder = run.ConfigHome().File("kerovan");
         std::filesystem::create_directories(folder);
         WriteText(run.SettingsFile(), "; kept\n[Display]\nFullScreen=false\n");
         chmod(folder.c_str(), 0500);
         run.WithoutWriteOverride();
       },
       "Permission denied"},
      {"a junk value",
       [](GameRun& run) {
         std::filesystem::create_directories(run.ConfigHome().File("kerovan"));
         WriteText(run.SettingsFile(), "[Display]\nColourMarks=perhaps\n");
       },
       "[Display] ColourMarks=perhaps is not true or false; using false"},
  };
  for (const Case& c : cases) {
    GameRun run(x_.DisplayName());
    c.prepare(run);
    run.Start();
    ScreenWindow main = MainWindow();
    std::unique_ptr<Replay> game = StartGame(main, 0);
    ASSERT_NE(game, nullptr) << c.what;
    x_.Keys({"F2"});
    ShowColourMarks(*game, true);
    EXPECT_EQ(WaitForStage(main, {game.get()}), 0) << c.what << ": F2 did not show the marks";
    x_.Keys({"Escape"});
    EXPECT_EQ(run.WaitForExit(15s), 0) << c.what << ": " << run.ErrorOutput();
    const std::string said = run.ErrorOutput();
    EXPECT_EQ(CountLines(said, "Kerovan:"), 1) << c.what << ": " << said;
    EXPECT_EQ(CountLines(said, run.SettingsFile()), 1) << c.what << ": " << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
  }
}

// The temporary files of writes killed midway, a minute old or more, are removed at the start: of
// each file the game replaces, in that file's folder. A younger one (another copy's write under
// way), another file's, one of another folder and one of another pattern all stay.
TEST_F(EndToEnd, TheStartRemovesItsOwnAbandonedWritesAndNothingElse) {
  GameRun run(x_.DisplayName());
  TempFolder cacheHome;
  run.SetEnvironment("XDG_CACHE_HOME", cacheHome.Path().string());
  const std::string data = run.DataHome().File("kerovan/");
  const std::string config = run.ConfigHome().File("kerovan/");
  const std::string cache = cacheHome.File("kerovan/");
  for (const std::string& folder : {data + "replays", config, cache}) {
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);  // private, as made
  }
  const auto plant = [](const std::string& path, std::chrono::minutes age) {
    WriteText(path, "a part of a write");
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
  };
  const std::vector<std::string> abandoned = {data + "KRV.INI.a1B2c3",
                                              config + "kerovan.ini.Zz09aB",
                                              data + "replays/best.replay.q1w2e3",
                                              data + "scores.txt.AbCdEf",
                                              data + "stats.txt.123456",
                                              cache + "Music.mid-0123456789abcdef.krvmusic.xYz789"};
  const std::vector<std::string> others = {data + "notes.txt.a1B2c3", config + "KRV.INI.a1B2c3",
                                           data + "KRV.INI.a1B2c3d", data + "KRV.INI-a1B2c3"};
  for (const std::string& path : abandoned) plant(path, 2min);
  for (const std::string& path : others) plant(path, 2min);
  const std::string young = data + "KRV.INI.y0uNg1";
  plant(young, 0min);

  run.Start();
  x_.KeyToWindow(MainWindow().id, "Escape");
  ASSERT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  for (const std::string& path : abandoned) {
    EXPECT_FALSE(std::filesystem::exists(path)) << path << " was left";
  }
  for (const std::string& path : others) {
    EXPECT_TRUE(std::filesystem::exists(path)) << path << " was removed";
  }
  EXPECT_TRUE(std::filesystem::exists(young)) << "a write that may be under way was removed";
}

TEST(NoDisplay, TheProgramSaysSoAndFails) {
  GameRun run("");
  run.Start();
  std::optional<int> status = run.WaitForExit(30s);
  ASSERT_TRUE(status) << "the program runs on without a display";
  EXPECT_NE(*status, 0);
  EXPECT_NE(run.ErrorOutput().find("display"), std::string::npos) << run.ErrorOutput();
}

}  // namespace
}  // namespace kerovan::testing
