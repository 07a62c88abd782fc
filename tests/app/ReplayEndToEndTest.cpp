// Recordings of the real program: a run of two games recorded under a stored high score, checked
// by kerovan-replay --verify against what the window showed and what KRV.INI holds, then watched
// in the window to the same last frame; a game played with the mouse, recorded as its keys; a run
// killed outright, whose recording holds what was flushed before the kill; a replays folder that
// refuses, which stops the recording with one message while the game goes on; and the watch's
// command line refusing bad files.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "EndToEnd.h"
#include "ShotPlan.h"
#include "core/Script.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"
#include "view/StagePainter.h"
#include "view/WindowOverlay.h"

namespace kerovan::testing {
namespace {

// The tool's standard output and standard error, and its exit status.
std::string RunTool(const std::string& arguments, int& status) {
  return CommandOutput(std::string(KEROVAN_REPLAY_TOOL) + " " + arguments + " 2>&1", status);
}

// The one run's recording in the replays folder of `dataHome`.
std::string RunRecording(const TempFolder& dataHome) {
  std::vector<std::string> runs;
  const std::filesystem::path folder = dataHome.File("kerovan/replays");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != "best.replay") runs.push_back(entry.path().string());
  }
  EXPECT_EQ(runs.size(), 1u);
  return runs.empty() ? "" : runs[0];
}

// The value after `label` on its line of `text`, or -1.
int64_t NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::atoll(text.c_str() + at + label.size());
}

std::unique_ptr<Replay> Played(const std::string& recording) {
  auto replay = std::make_unique<Replay>();
  std::istringstream lines(recording);
  for (std::string line; std::getline(lines, line);) {
    if (auto step = replay::ParseLine(line)) replay->Run(*step);
  }
  return replay;
}

// The HUD as the window shows it with these two numbers.
bool ShowsHud(const Picture& picture, int32_t highScore, int32_t score) {
  view::StagePainter hud;
  GameState shown;
  shown.HighScore = highScore;
  shown.Score = score;
  hud.FillStage(Fill::Black);
  hud.DrawHud(shown);
  return SameAsStage(picture, hud.Stage(), HudRegion);
}

TEST_F(EndToEnd, ARecordedRunReplaysToTheSameScoresAndIsWatchedToTheSameLastFrame) {
  GameRun run(x_.DisplayName());
  platform::CreateFolders(run.DataHome().File("kerovan"));
  WriteText(run.HighScoreFile(), "[HIGHSCORE]\nKRVHS=40\n");
  run.FillScoreTable();
  run.Start();
  ScreenWindow main = MainWindow();
  ASSERT_NE(StartGame(main, 40), nullptr) << "the first game does not show the stored 40";
  std::vector<Picture> gameOvers;
  for (int game = 0; game < 2; ++game) {
    FireUntilGameOver();
    std::optional<ScreenWindow> dialog = Shown(DialogWidth, DialogHeight);
    ASSERT_TRUE(dialog) << "no game-over dialog in game " << game + 1;
    gameOvers.push_back(Client(main));
    if (game == 0) {
      // The volume keys work in the dialog too, and reach neither the dialog nor the recording.
      x_.Keys({"minus"});
      EXPECT_TRUE(
          WaitFor([&] { return ReadText(run.SettingsFile()) == "[Sound]\nVolume=9\n"; }, 3s))
          << "the volume key did nothing in the dialog";
      x_.Keys({"Return"});  // "again"
      ASSERT_TRUE(WaitFor([&] { return !Shown(DialogWidth, DialogHeight); }, 10s));
    } else {
      x_.Keys({"Tab"});
      ASSERT_TRUE(WaitFor([&] { return ButtonFocused(*dialog, 136); }, 3s));
      x_.Keys({"Return"});  // "end"
    }
  }
  ASSERT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 0) << run.ErrorOutput();

  // The recording through the tool: the scores the window showed at each game over (beside the
  // high score read at that game's deal), and the high score the file holds.
  const std::string recordingPath = RunRecording(run.DataHome());
  int status = -1;
  const std::string verified = RunTool("--verify " + recordingPath, status);
  ASSERT_EQ(status, 0) << verified;
  const int64_t first = NumberAfter(verified, "game 1: ");
  const int64_t second = NumberAfter(verified, "game 2: ");
  const int64_t saved =
      platform::IniFile(run.HighScoreFile()).ReadInteger("HIGHSCORE", "KRVHS", -1);
  EXPECT_EQ(NumberAfter(verified, "saved high score: "), saved) << verified;
  EXPECT_EQ(saved, std::max<int64_t>({40, first, second}));
  EXPECT_NE(verified.find("\ncomplete\n"), std::string::npos) << verified;
  EXPECT_EQ(verified.find("game 3"), std::string::npos) << verified;
  EXPECT_TRUE(ShowsHud(gameOvers[0], 40, static_cast<int32_t>(first))) << verified;
  EXPECT_TRUE(ShowsHud(gameOvers[1], static_cast<int32_t>(std::max<int64_t>(40, first)),
                       static_cast<int32_t>(second)))
      << verified;
  const std::string recording = ReadText(recordingPath);
  EXPECT_EQ(ReadText(run.DataHome().File("kerovan/replays/best.replay")),
            "# best " + std::to_string(std::max(first, second)) + "\n" + recording);

  // Watched, fast, paused a moment and its sound keys pressed, it ends on the replay tool's last
  // frame and stays there; nothing is written, not even the volume.
  std::unique_ptr<Replay> replay = Played(recording);
  GameRun watch(x_.DisplayName());
  watch.SetArguments({"--watch", recordingPath});
  watch.Start();
  ScreenWindow shown = MainWindow();
  x_.Keys({"space", "p"});
  std::this_thread::sleep_for(500ms);
  x_.Keys({"m", "minus", "m", "p"});
  EXPECT_EQ(WaitForStage(shown, {replay.get()}, WholeStage, 60s), 0)
      << "the watched run did not end on the replayed last frame";
  // The end stays: half a second on, a volume step (9 muted to 8) shows its bar over that frame,
  // and once the bar has gone the frame is there as it was.
  std::this_thread::sleep_for(500ms);
  x_.Keys({"minus"});
  view::WindowOverlay overlay;
  overlay.ShowVolume(8, 10, false);  // of ten steps
  SDL_Surface* withBar = overlay.Picture(replay->Stage(), WholeStage, false);
  EXPECT_TRUE(WaitFor([&] { return SameAsStage(Client(shown), withBar, WholeStage); }, 5s))
      << "the end did not stay, or the volume key showed no bar over it";
  EXPECT_EQ(WaitForStage(shown, {replay.get()}, WholeStage, 5s), 0) << "the end did not stay";
  x_.Keys({"Escape"});
  EXPECT_EQ(watch.WaitForExit(15s), 0) << watch.ErrorOutput();
  EXPECT_FALSE(std::filesystem::exists(watch.DataHome().File("kerovan"))) << "watching wrote";
  EXPECT_FALSE(std::filesystem::exists(watch.ConfigHome().File("kerovan"))) << "watching wrote";
  EXPECT_EQ(watch.ErrorOutput(), "");
}

// The mouse: a click on the title starts a game; the pointer moved over a column and clicked at
// once puts the cannon under that column and the panel flies up it (the window shows what the rules
// make of the same keys); the run's recording holds those keys and replays to the same board.
TEST_F(EndToEnd, ThePointerAimsAClickFiresFromThereAndTheRecordingReplaysIt) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_TRUE(WaitForTitle(main, *title)) << "no title screen";
  std::unique_ptr<Replay> started =
      StartGameBy(main, 0, false, [&] { x_.Click(main.x + 500, main.y + 300); });
  ASSERT_NE(started, nullptr) << "a click on the title did not start a game";
  Replay& game = *started;
  game.Ticks(200);
  ASSERT_EQ(WaitForStage(main, {&game}), 0) << "the board did not settle";

  // Column 11, five to the left of the cannon's column 6: the middle of its tile, over the board.
  constexpr int Column = 11;
  const int tileMiddle = game.State().Cells[0][Column].X + TileWidth / 2;
  x_.Click(main.x + tileMiddle, main.y + 400);  // moved and clicked at once
  for (int i = 0; i < 5; ++i) game.PressKey(Key::Left);
  game.Ticks(1);
  game.PressKey(Key::Space);
  game.Ticks(200);
  ASSERT_EQ(game.State().Cells[0][Column].X, game.State().ShotX);
  EXPECT_EQ(WaitForStage(main, {&game}), 0)
      << "the cannon did not go to column 11, or its panel did not land there";

  x_.Keys({"Escape"});
  ASSERT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  const std::string recording = ReadText(RunRecording(run.DataHome()));
  EXPECT_EQ(CountLines(recording, "key Left"), 5) << recording;
  EXPECT_EQ(CountLines(recording, "key Space"), 1) << recording;
  std::unique_ptr<Replay> replayed = Played(recording);
  for (int row = 0; row < PlayRows; ++row) {
    for (int col = 0; col < PlayColumns; ++col) {
      EXPECT_EQ(replayed->State().Cells[row][col].Kind, game.State().Cells[row][col].Kind)
          << "row " << row << ", column " << col;
    }
  }
}

// A recording played by the replay tool's runner a frame at a time, looking for one of the
// pictures: the number of frame ticks before the first frame that shows one, and the score then;
// nothing when no frame does.
struct FrameFound {
  int64_t ticks = 0;
  int32_t score = 0;
};

std::optional<FrameFound> FindFrame(const std::string& recording,
                                    const std::vector<Picture>& pictures) {
  Replay replay;
  int64_t ticks = 0;
  auto shown = [&] {
    for (const Picture& picture : pictures) {
      // Every eighth pixel first: most frames differ there already.
      if (SameAsStage(picture, replay.Stage(), WholeStage, 8) &&
          SameAsStage(picture, replay.Stage(), WholeStage)) {
        return true;
      }
    }
    return false;
  };
  std::istringstream lines(recording);
  for (std::string line; std::getline(lines, line);) {
    const std::optional<replay::Step> step = replay::ParseLine(line);
    if (!step) continue;
    const int64_t count = step->op == replay::Op::Tick ? step->number : 1;
    for (int64_t i = 0; i < count; ++i) {
      if (step->op == replay::Op::Tick) {
        replay.Ticks(1);
        ++ticks;
      } else {
        replay.Run(*step);
      }
      if (shown()) return FrameFound{ticks, replay.State().Score};
    }
  }
  return std::nullopt;
}

// The recorder writes once a second, so a run killed outright (a crash, a power cut) loses at
// most its last second or so: the recording is cut short before its end line, holds every frame
// up to two seconds before the kill and replays to at least the score the window showed then.
TEST_F(EndToEnd, ARunKilledOutrightLeavesItsRecordingUpToTwoSecondsBeforeTheKill) {
  using Clock = std::chrono::steady_clock;
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_TRUE(WaitForTitle(main, *title)) << "no title screen";
  const Clock::time_point playing = Clock::now();  // the frames run from here at the latest

  ASSERT_FALSE(PlayAScoringGame(main).empty());

  // What the window shows two seconds before the kill (three looks, in case one catches the
  // window in the middle of an update); the game goes on meanwhile.
  std::vector<Picture> shown;
  for (int look = 0; look < 3; ++look) {
    if (look > 0) std::this_thread::sleep_for(30ms);
    shown.push_back(Client(main));
  }
  const Clock::time_point kill = Clock::now() + 2s;
  x_.Keys({"Left", "Left", "Right"});
  std::this_thread::sleep_until(kill);
  run.Signal(SIGKILL);
  const double seconds = std::chrono::duration<double>(Clock::now() - playing).count();
  ASSERT_EQ(run.WaitForExit(15s), 128 + SIGKILL);

  const std::string recordingPath = RunRecording(run.DataHome());
  int status = -1;
  const std::string verified = RunTool("--verify " + recordingPath, status);
  EXPECT_EQ(status, 0) << verified;
  EXPECT_NE(verified.find("\nincomplete: no end line"), std::string::npos) << verified;
  const std::optional<FrameFound> frame = FindFrame(ReadText(recordingPath), shown);
  ASSERT_TRUE(frame) << "the recording stops before the frame shown two seconds before the kill";
  // A machine that keeps the frame rate makes 64 ticks a second; a busy one fewer.
  std::printf("killed %.1f s after the title showed; the frame shown 2 s before is tick %lld\n",
              seconds, static_cast<long long>(frame->ticks));
  EXPECT_GT(frame->score, 0) << "the planned shots did not score";
  EXPECT_GE(NumberAfter(verified, "game 1: "), frame->score) << verified;
}

TEST_F(EndToEnd, AReplaysFolderThatRefusesStopsTheRecordingOnceAndTheGameGoesOn) {
  GameRun run(x_.DisplayName());
  platform::CreateFolders(run.DataHome().File("kerovan"));
  const std::string folder = run.DataHome().File("kerovan/replays");
  WriteText(folder, "a file where the replays folder should be");
  run.Start();
  ScreenWindow main = MainWindow();
  ASSERT_TRUE(WaitFor([&] { return CountLines(run.ErrorOutput(), "recording") > 0; }, 10s));
  ASSERT_NE(StartGame(main, 0), nullptr) << "the game did not go on";
  EXPECT_FALSE(ErrorBox()) << "the failure stopped the game with a box";
  x_.Keys({"x", "Left", "x"});
  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(run.ErrorOutput(), "Kerovan: the recording stopped: cannot create the folder \"" +
                                   folder + "\": Not a directory\n");
}

struct WatchRefusal {
  std::vector<std::string> arguments;
  std::string fileText;  // written as bad.replay in the working folder, when not empty
  std::string said;      // a part of the one line on standard error
};

// No display is needed: a file is checked, and refused, before any window opens.
TEST(WatchCommandLine, RefusesBadFilesAndArgumentsWithStatus2) {
  const WatchRefusal cases[] = {
      {{"--watch", "bad.replay"},
       "version 1\nstore 0\ntick\npng shot.png\n",
       "bad.replay:4: \"png\""},
      {{"--watch", "bad.replay"}, "version 1\nstore 0\nkey 65\n", "bad.replay:3: key code 65"},
      {{"--watch", "missing.replay"}, "", "cannot read \"missing.replay\": No such file"},
      {{"--watch-best"}, "", "kerovan/replays/best.replay\": No such file"},
      {{"--watch"}, "", "usage: kerovan"},
      {{"--watch", "a", "b"}, "", "usage: kerovan"},
      {{"--play"}, "", "usage: kerovan"},
  };
  for (const WatchRefusal& refusal : cases) {
    SCOPED_TRACE(refusal.said);
    GameRun run("");
    if (!refusal.fileText.empty()) WriteText(run.WorkFile("bad.replay"), refusal.fileText);
    run.SetArguments(refusal.arguments);
    run.Start();
    EXPECT_EQ(run.WaitForExit(30s), 2);
    EXPECT_NE(run.ErrorOutput().find(refusal.said), std::string::npos) << run.ErrorOutput();
    EXPECT_EQ(CountLines(run.ErrorOutput(), ""), 1) << run.ErrorOutput();
  }
}

}  // namespace
}  // namespace kerovan::testing
