// Watching a table entry from the table: the run file it names is taken only as a regular file of
// the replays folder, the watching process's arguments, and a started process that gets none of
// the game's descriptors and is reaped once it has ended.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/WatchProcess.h"
#include "platform/Application.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

constexpr const char* RunName = "2026-12-17_20-30-00.replay";

TEST(WatchProcess, TakesOnlyARegularFileOfTheReplaysFolder) {
  TempFolder folder;
  const std::string replays = folder.Path().string();
  WriteText(folder.File(RunName), "version 2\n");
  std::filesystem::create_directory(folder.Path() / "2026-12-17_20-30-01.replay");
  std::filesystem::create_symlink("/etc/passwd", folder.Path() / "2026-12-17_20-30-02.replay");
  struct Case {
    std::string run;
    const char* shown;    // empty: accepted
    std::string message;  // a part of the message on standard error
  };
  const Case cases[] = {
      {RunName, "", ""},
      {"/etc/passwd", "This game's recording is not a file of the replays folder.",
       "names the recording \"/etc/passwd\", which is not a file name in " + replays},
      {"../x", "This game's recording is not a file of the replays folder.", "\"../x\""},
      {"a/" + std::string(RunName), "This game's recording is not a file of the replays folder.",
       "which is not a file name"},
      {"..", "This game's recording is not a file of the replays folder.", "not a file name"},
      {"2026-12-17_20-30-01.replay", "This game's recording is not a file of the replays folder.",
       "it is not a regular file"},
      {"2026-12-17_20-30-02.replay", "This game's recording is not a file of the replays folder.",
       "it is not a regular file"},
      {"2026-12-18_09-00-00.replay", "This game's recording is gone from the replays folder.",
       "cannot watch \"" + replays + "/2026-12-18_09-00-00.replay\": No such file or directory"},
      {"", "This game's recording is not written yet.", "no recording in " + replays},
  };
  for (const Case& c : cases) {
    WatchRefusal refusal{"left", "over"};
    const std::string path = RunFileInFolder(replays, c.run, refusal);
    EXPECT_EQ(refusal.shown, c.shown) << c.run;
    EXPECT_NE(refusal.message.find(c.message), std::string::npos) << refusal.message;
    EXPECT_EQ(path, c.shown[0] == '\0' ? replays + "/" + RunName : "") << c.run;
  }
}

TEST(WatchProcess, StartsTheProgramWithTheRunFileAndTheGame) {
  const std::vector<std::string> expected = {"/usr/games/kerovan", "--watch",
                                             "/home/a/replays/x.replay", "--game", "3"};
  EXPECT_EQ(WatchArguments("/usr/games/kerovan", "/home/a/replays/x.replay", 3), expected);
  EXPECT_EQ(OwnProgramPath(), std::filesystem::read_symlink("/proc/self/exe").string());
}

// The child lists its descriptors; one the game holds open without close-on-exec is not among
// them. The loop's reaping leaves no child behind.
TEST(WatchProcess, TheChildGetsNoDescriptorOfTheGameAndIsReaped) {
  TempFolder folder;
  const std::string listing = folder.File("fds");
  const int held = open("/dev/null", O_RDONLY);  // without O_CLOEXEC
  ASSERT_GE(held, 3);
  platform::Application app;
  WatchProcesses processes(app, "/bin/sh");
  const WatchRefusal refusal = processes.Start({"sh", "-c", "ls /proc/$$/fd > " + listing});
  EXPECT_FALSE(refusal.Refused()) << refusal.message;
  ASSERT_EQ(processes.Running().size(), 1U);
  const pid_t child = processes.Running().front();
  for (int i = 0; i < 500 && !processes.Running().empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    processes.Reap();
  }
  EXPECT_TRUE(processes.Running().empty());
  EXPECT_EQ(kill(child, 0), -1) << "the child is still there, a zombie";
  const std::string fds = ReadText(listing);
  EXPECT_NE(fds.find("2\n"), std::string::npos) << fds;
  EXPECT_EQ(fds.find(std::to_string(held) + "\n"), std::string::npos) << fds;
  close(held);
}

TEST(WatchProcess, SaysWhenTheProgramCannotBeStarted) {
  platform::Application app;
  WatchProcesses processes(app, "/nonexistent/kerovan");
  const WatchRefusal refusal = processes.Start({"/nonexistent/kerovan", "--watch", "x"});
  EXPECT_EQ(refusal.shown, "The watching window could not be opened.");
  EXPECT_NE(refusal.message.find("/nonexistent/kerovan"), std::string::npos) << refusal.message;
  EXPECT_TRUE(processes.Running().empty());
}

}  // namespace
}  // namespace kerovan::app
