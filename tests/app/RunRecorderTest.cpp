// The run's recorder on disk: the run's own file with every line and the end line, best.replay
// kept only when beaten, the oldest runs removed, and a failure that stops the recording with one
// message and nothing thrown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/ReplayFolder.h"
#include "app/RunRecorder.h"
#include "core/Keys.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

// RunPath turns this moment into local time, so the file name depends on the machine's time zone;
// the tests compute the name and never spell it out.
constexpr std::time_t Start = 1'800'000'000;

GameState GameOver(int32_t score) {
  GameState state;
  state.Score = score;
  state.BestScore = score;
  return state;
}

// googletest builds a new fixture for each test, so each one starts with a folder of its own and
// no messages.
class RunRecorderTest : public ::testing::Test {
 protected:
  // This is only a path: nothing exists there until the recorder or the test itself makes it,
  // which lets a test put a plain file in its place.
  std::string Folder() const { return data_.File("replays"); }
  std::string RunPath() const {
    std::tm local{};
    localtime_r(&Start, &local);
    // The 1 asks for the name without a suffix, which holds only while no earlier run with the
    // same start has left its file in the folder.
    return Folder() + "/" + RunFileName(local, 1);
  }
  RunRecorder::Report Collect() {
    return [this](const std::string& message) {
      // The lock lets a report come from a thread other than the test's. The tests read the list
      // without it, after the recorder is finished.
      std::lock_guard lock(mutex_);
      messages_.push_back(message);
    };
  }
  // A run of one game that scores `score`, answered "end".
  std::string RecordGame(int32_t score) {
    replay::Recording recording;
    // The recorder uses the recording, so it is declared second and destroyed first.
    RunRecorder recorder(recording, Folder(), Start, Collect());
    recording.HighScoreRead(0);
    recording.ClockRead(1000);
    recording.KeyDown(Key::Enter);
    recording.FrameTick();
    // Flushing in mid-game splits the run over two writes, and the file must still read as one
    // unbroken text.
    recorder.Flush();
    recording.DialogAnswered(DialogAnswer::End, GameOver(score));
    recording.FrameTick();
    recorder.Finish();
    // The score is nowhere in these lines, so the text is the same for every score. The last line,
    // "end", comes from Finish and not from a call on the recording.
    return "version 1\nstore 0\nclock 1000\nkey Enter\ntick\nanswer end\ntick\nend\n";
  }

  TempFolder data_;
  std::mutex mutex_;
  std::vector<std::string> messages_;
};

TEST_F(RunRecorderTest, WritesTheWholeRunIntoItsOwnFileAndKeepsItAsTheBest) {
  const std::string text = RecordGame(300);
  EXPECT_EQ(ReadText(RunPath()), text);
  // The copy holds the whole run, with the tick and the end line that came after the game was
  // over.
  EXPECT_EQ(ReadText(BestReplayPath(Folder())), "# best 300\n" + text);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RunRecorderTest, WritesEachSecondsLinesAsTheyCome) {
  replay::Recording recording;
  RunRecorder recorder(recording, Folder(), Start, Collect());
  recording.HighScoreRead(0);
  recording.FrameTick();
  recorder.Flush();
  std::string written;
  // Flush may return before the lines are on the disk, so the file is polled for up to 200 * 10
  // ms, two seconds.
  for (int wait = 0; wait < 200 && written.empty(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    written = ReadText(RunPath());
  }
  // There is no end line yet, as Finish has not been called.
  EXPECT_EQ(written, "version 1\nstore 0\ntick\n");
  EXPECT_FALSE(std::filesystem::exists(BestReplayPath(Folder()))) << "no game has ended";
}

// The version line already on the disk when D is pressed is rewritten as the daily deal's.
TEST_F(RunRecorderTest, ARunThatTurnsDailyGetsTheDailyVersionInItsFile) {
  replay::Recording recording;
  RunRecorder recorder(recording, Folder(), Start, Collect());
  recording.HighScoreRead(0);
  recording.FrameTick();
  recorder.Flush();
  // This is midnight UTC of 2026-12-17. The first line turns from version 1 to version 2, while
  // the daily line stands where the call came, after the tick.
  recording.Daily(1797465600);
  recording.ClockRead(1797465600);
  recording.KeyDown(Key::Enter);
  recorder.Finish();
  EXPECT_EQ(ReadText(RunPath()),
            "version 2\nstore 0\ntick\ndaily 2026-12-17\nclock 1797465600\nkey Enter\nend\n");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RunRecorderTest, ReplacesBestReplayOnlyWithABetterGame) {
  std::filesystem::create_directories(Folder());
  const std::string best = "# best 1000\nversion 1\nstore 0\nend\n";
  WriteText(BestReplayPath(Folder()), best);
  RecordGame(1000);
  EXPECT_EQ(ReadText(BestReplayPath(Folder())), best) << "as good is not better";
  // Both runs start in the same second; with the first file gone, the second run gets the plain
  // name again and not the one ending in _2.
  std::filesystem::remove(RunPath());
  const std::string text = RecordGame(1001);
  EXPECT_EQ(ReadText(BestReplayPath(Folder())), "# best 1001\n" + text);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RunRecorderTest, KeepsTheLastRunsOnly) {
  std::filesystem::create_directories(Folder());
  // Sixty old runs and the new one make 61. Seconds 00 to 10 go, and 11 to 59 are 49 files, which
  // with the new run make 50.
  for (int i = 0; i < 60; ++i) {
    WriteText(Folder() + "/2020-01-01_00-00-" + (i < 10 ? "0" : "") + std::to_string(i) + ".replay",
              "x");
  }
  RecordGame(5);
  size_t runs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    runs += IsRunFileName(entry.path().filename().string());
  }
  EXPECT_EQ(runs, RunsKept);
  EXPECT_TRUE(std::filesystem::exists(RunPath()));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/2020-01-01_00-00-10.replay"));
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/2020-01-01_00-00-11.replay"));
  EXPECT_TRUE(std::filesystem::exists(BestReplayPath(Folder())));
}

TEST_F(RunRecorderTest, AFolderThatRefusesStopsTheRecordingWithOneMessage) {
  WriteText(Folder(), "a file where the replays folder should be");
  RecordGame(300);
  // RecordGame went on recording, flushing and finishing after the failure, and none of those
  // calls may add a second message.
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "the recording stopped: cannot create the folder \"" + Folder() +
                              "\": Not a directory");
}

// A write that fails in the middle of the run: a file size limit stands in for a full disk.
TEST_F(RunRecorderTest, AWriteThatFailsStopsTheRecordingWithOneMessage) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with "File too large" instead.
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, as a process may raise that again by itself up to the hard
  // one.
  small.rlim_cur = 1000;
  {
    replay::Recording recording;
    RunRecorder recorder(recording, Folder(), Start, Collect());
    recording.HighScoreRead(0);
    recorder.Flush();
    setrlimit(RLIMIT_FSIZE, &small);
    // The first two lines take 18 bytes and each round adds 15, so 100 rounds would make 1518
    // bytes; byte 1000 falls in the 66th round.
    for (int second = 0; second < 100; ++second) {
      recording.KeyDown(Key::Space);
      recording.FrameTick();
      recorder.Flush();
    }
    recorder.Finish();
    EXPECT_TRUE(recorder.Stopped());
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "the recording stopped: cannot write \"" + RunPath() + "\": File too large");
  const std::string written = ReadText(RunPath());
  // A write that crosses the limit stores what still fits, so the file ends at exactly 1000 bytes,
  // and the part written stays.
  EXPECT_EQ(written.size(), 1000u);
  EXPECT_TRUE(written.starts_with("version 1\nstore 0\nkey Space\ntick\n"));
}

// A disk that refuses the first line leaves no empty run file behind.
TEST_F(RunRecorderTest, ARecordingThatFailsAtOnceLeavesNoEmptyFile) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit none = old;
  none.rlim_cur = 0;
  {
    replay::Recording recording;
    // The limit is set before the recorder exists, so not one byte gets through. Creating an empty
    // file is still allowed under it, so the failure comes at the first write.
    setrlimit(RLIMIT_FSIZE, &none);
    RunRecorder recorder(recording, Folder(), Start, Collect());
    recording.HighScoreRead(0);
    recorder.Finish();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(recorder.Stopped());
  }
  signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0],
            "the recording stopped: cannot write \"" + RunPath() + "\": File too large");
  EXPECT_FALSE(std::filesystem::exists(RunPath()));
}

}  // namespace
}  // namespace kerovan::app
