// The score table with the real program: a game that scores asks for a name over the stage at its
// game over, before the dialog; the name typed, then "end", `kerovan --scores` lists the name and
// the score and names the run's recording, which kerovan-replay --verify reports with that score;
// the statistics count the game; and the table is there for the next run, whose run file keeps the
// older one's. D on the title deals the day's deal whatever the second, and its recording says so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "EndToEnd.h"
#include "ShotPlan.h"
#include "core/Script.h"
#include "platform/DataFolder.h"

namespace kerovan::testing {
namespace {

std::string PrintedScores(const TempFolder& dataHome, int& status) {
  return CommandOutput(
      "XDG_DATA_HOME=" + dataHome.Path().string() + " " + KEROVAN_PROGRAM + " --scores", status);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

TEST_F(EndToEnd, AScoringGameAsksANameAndItsEntryNamesARecordingThatVerifies) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_TRUE(WaitForTitle(main, *title)) << "no title screen";
  const std::vector<Shot> plan = PlayAScoringGame(main);
  ASSERT_FALSE(plan.empty());

  // The game over writes KRV.INI; from then on the keys type the name (the x keys fired meanwhile
  // among them), and no dialog shows until the name is accepted.
  for (int shot = 0; shot < 150 && !std::filesystem::exists(run.HighScoreFile()); ++shot) {
    x_.Keys({"x"});
    std::this_thread::sleep_for(250ms);
  }
  ASSERT_TRUE(std::filesystem::exists(run.HighScoreFile())) << "no game over";
  std::vector<std::string> retype(20, "BackSpace");
  retype.insert(retype.end(), {"a", "d", "a", "shift+l", "space", "x"});
  x_.Keys(retype);
  // The name entry answers Backspace: the x just typed is gone once the dialog has come.
  x_.Keys({"BackSpace", "Return"});
  ASSERT_TRUE(WaitFor([&] { return Shown(DialogWidth, DialogHeight).has_value(); }, 10s))
      << "no dialog after the name";
  std::optional<ScreenWindow> dialog = Shown(DialogWidth, DialogHeight);
  x_.Keys({"Tab"});
  ASSERT_TRUE(WaitFor([&] { return ButtonFocused(*dialog, 136); }, 5s));
  x_.Keys({"Return"});  // "end"; the table shows, and a key ends it
  ASSERT_TRUE(WaitFor([&] { return !Shown(DialogWidth, DialogHeight).has_value(); }, 10s));
  x_.Keys({"q"});
  ASSERT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(CountLines(run.ErrorOutput(), "Kerovan:"), 0) << run.ErrorOutput();

  int status = -1;
  const std::string printed = PrintedScores(run.DataHome(), status);
  ASSERT_EQ(status, 0) << printed;
  std::istringstream lines(printed);
  std::string heading, line, more;
  std::getline(lines, heading);
  std::getline(lines, line);
  EXPECT_EQ(heading, "best games:") << printed;
  EXPECT_FALSE(std::getline(lines, more)) << printed;
  const std::vector<std::string> fields = Fields(line);
  ASSERT_EQ(fields.size(), 6U) << printed;
  EXPECT_EQ(fields[0], "1");
  EXPECT_EQ(fields[2], "adaL ") << printed;
  EXPECT_EQ(fields[5], "1") << printed;
  const std::string verified =
      CommandOutput(std::string(KEROVAN_REPLAY_TOOL) + " --verify " + fields[4] + " 2>&1", status);
  EXPECT_EQ(status, 0) << verified;
  EXPECT_NE(verified.find("game 1: " + fields[1] + "\n"), std::string::npos) << printed << verified;
  EXPECT_GT(std::atoi(fields[1].c_str()), 0);

  // The statistics count the one game: its score, and at least the planned shots.
  const std::string stats = CommandOutput(
      "XDG_DATA_HOME=" + run.DataHome().Path().string() + " " + KEROVAN_PROGRAM + " --stats",
      status);
  EXPECT_EQ(status, 0) << stats;
  EXPECT_NE(stats.find("games played: 1\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("best score: " + fields[1] + "\n"), std::string::npos) << stats;
  EXPECT_NE(stats.find("average score: " + fields[1] + "\n"), std::string::npos) << stats;
  const size_t shots = stats.find("shots fired: ");
  ASSERT_NE(shots, std::string::npos) << stats;
  EXPECT_GE(std::atoi(stats.c_str() + shots + 13), static_cast<int>(plan.size())) << stats;

  // The next run in the same folders keeps the table, and the older run's file with it, however
  // many runs the folder keeps.
  GameRun next(x_.DisplayName());
  next.SetEnvironment("XDG_DATA_HOME", run.DataHome().Path().string());
  next.Start();
  ScreenWindow again = MainWindow();
  x_.CloseBox(again.id);
  ASSERT_EQ(next.WaitForExit(15s), 0) << next.ErrorOutput();
  EXPECT_EQ(PrintedScores(run.DataHome(), status), printed);
  EXPECT_TRUE(std::filesystem::exists(fields[4]));
}

// The deal of D is that of the day's midnight, not of the second D is read in (a classic game
// started then would show that second's deal); the run's recording is of the daily version, names
// the day, and verifies.
TEST_F(EndToEnd, DDealsTheDaysDealAndItsRecordingNamesTheDay) {
  GameRun run(x_.DisplayName());
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_TRUE(WaitForTitle(main, *title)) << "no title screen";
  const int64_t first = std::time(nullptr);
  x_.Keys({"d"});
  const int64_t midnight = replay::DayStart(first);
  auto classic = StartedGames(first, first + 5, 0);
  auto daily = StartedGames(midnight, midnight, 0);
  std::vector<Replay*> candidates = {daily[0].get()};
  for (auto& game : classic) candidates.push_back(game.get());
  ASSERT_EQ(WaitForStage(main, candidates), 0) << "D did not show the deal of the day's midnight";
  x_.Keys({"Escape"});
  ASSERT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();

  std::string recording;
  for (const auto& entry :
       std::filesystem::directory_iterator(run.DataHome().File("kerovan/replays"))) {
    if (entry.path().filename() != "best.replay") recording = entry.path().string();
  }
  EXPECT_TRUE(ReadText(recording).starts_with("version 2\nstore 0\n")) << ReadText(recording);
  int status = -1;
  const std::string verified =
      CommandOutput(std::string(KEROVAN_REPLAY_TOOL) + " --verify " + recording + " 2>&1", status);
  EXPECT_EQ(status, 0) << verified;
  EXPECT_NE(verified.find("daily deal of " + replay::DayText(midnight) + "\n"), std::string::npos)
      << verified;
}

// A run whose first game lasts ten minutes of frames, watched from its second: the first runs
// unseen at once, and the window comes to the run's last frame long before ten minutes.
TEST_F(EndToEnd, WatchingFromTheSecondGameRunsTheFirstUnseenAtOnce) {
  std::string recording = ReadText(KEROVAN_SOURCE_DIR "/tests/replay/recordings/two-games.replay");
  const size_t firstDeal = recording.find("key Enter\ntick 52\n");
  ASSERT_NE(firstDeal, std::string::npos);
  recording.replace(firstDeal, 18, "key Enter\ntick 38452\n");
  TempFolder folder;
  const std::string path = folder.File("long-first-game.replay");
  WriteText(path, recording);
  auto replay = std::make_unique<Replay>();
  std::istringstream lines(recording);
  for (std::string line; std::getline(lines, line);) {
    if (auto step = replay::ParseLine(line)) replay->Run(*step);
  }

  GameRun watch(x_.DisplayName());
  watch.SetArguments({"--watch", path, "--game", "2"});
  watch.Start();
  ScreenWindow shown = MainWindow();
  EXPECT_EQ(WaitForStage(shown, {replay.get()}, WholeStage, 60s), 0)
      << "the second game did not end on the run's last frame within a minute";
  x_.Keys({"Escape"});
  EXPECT_EQ(watch.WaitForExit(15s), 0) << watch.ErrorOutput();
}

// A first game of nearly all the frame ticks a recording may hold (fifteen days of them), watched
// from the second: the window answers Esc while the first still runs unseen.
TEST_F(EndToEnd, EscEndsTheWatchingWhileALongFirstGameRunsUnseen) {
  std::string recording = ReadText(KEROVAN_SOURCE_DIR "/tests/replay/recordings/two-games.replay");
  const size_t firstDeal = recording.find("key Enter\n");
  ASSERT_NE(firstDeal, std::string::npos);
  std::string days;
  for (int line = 0; line < 15; ++line) days += "tick 5529600\n";
  recording.insert(firstDeal + 10, days);
  TempFolder folder;
  const std::string path = folder.File("fifteen-days.replay");
  WriteText(path, recording);

  GameRun watch(x_.DisplayName());
  watch.SetArguments({"--watch", path, "--game", "2"});
  watch.Start();
  ScreenWindow shown = MainWindow();
  std::this_thread::sleep_for(500ms);
  ASSERT_FALSE(watch.WaitForExit(0ms)) << watch.ErrorOutput();
  x_.KeyToWindow(shown.id, "Escape");
  EXPECT_EQ(watch.WaitForExit(5s), 0) << "Esc was not answered while the first game ran unseen";
}

// The process of `parent` started last, or 0 (from /proc: each process's parent).
pid_t NewestChildOf(pid_t parent) {
  pid_t newest = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const pid_t pid = std::atoi(entry.path().filename().c_str());
    if (pid <= 0) continue;
    const std::string stat = ReadText(entry.path().string() + "/stat");
    const size_t end = stat.rfind(')');
    if (end == std::string::npos) continue;
    int ppid = 0;
    char state = 0;
    if (std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &ppid) == 2 && ppid == parent) {
      newest = std::max(newest, pid);
    }
  }
  return newest;
}

// S on the title, then Enter on the table's game: a second window of the program plays the second
// game of its run to the run's last frame while the first stays on its title under the table;
// Esc closes the table there, and the first reaps the second once it has ended.
TEST_F(EndToEnd, AGameOfTheTableIsWatchedInASecondWindow) {
  GameRun run(x_.DisplayName());
  const std::string recording =
      ReadText(KEROVAN_SOURCE_DIR "/tests/replay/recordings/two-games.replay");
  std::filesystem::create_directories(run.DataHome().File("kerovan/replays"));
  WriteText(run.DataHome().File("kerovan/replays/2026-01-01_00-00-00.replay"), recording);
  WriteText(run.ScoreFile(), "best 700 2026-01-01 00:00:00 2026-01-01_00-00-00.replay 2 Ann\n");
  auto replay = std::make_unique<Replay>();
  std::istringstream lines(recording);
  for (std::string line; std::getline(lines, line);) {
    if (auto step = replay::ParseLine(line)) replay->Run(*step);
  }
  run.Start();
  ScreenWindow main = MainWindow();
  std::unique_ptr<Replay> title = TitleScreen(0, 0);
  ASSERT_TRUE(WaitForTitle(main, *title)) << "no title screen";
  x_.Keys({"s"});
  std::this_thread::sleep_for(300ms);
  x_.KeyToWindow(main.id, "Return");
  std::optional<ScreenWindow> watch;
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const ScreenWindow& w : x_.Windows("Kerovan")) {
          if (w.viewable && w.id != main.id && w.width == ClientWidth) watch = w;
        }
        return watch.has_value();
      },
      30s))
      << "no second window";
  EXPECT_EQ(WaitForStage(*watch, {replay.get()}, WholeStage, 60s), 0)
      << "the second window did not end on the run's last frame";
  const pid_t watcher = NewestChildOf(run.Pid());
  ASSERT_GT(watcher, 0) << "the second window is not the game's child";
  ASSERT_EQ(kill(watcher, SIGTERM), 0);
  EXPECT_TRUE(
      WaitFor([&] { return !std::filesystem::exists("/proc/" + std::to_string(watcher)); }, 10s))
      << "the ended watcher was not reaped";
  // The focus went with the second window; the first takes it back.
  x_.Focus(main.id);
  x_.Keys({"Escape"});
  EXPECT_TRUE(WaitForTitle(main, *title)) << "Esc did not close the table over the title";
  x_.CloseBox(main.id);
  ASSERT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  EXPECT_EQ(run.ErrorOutput(), "");
}

}  // namespace
}  // namespace kerovan::testing
