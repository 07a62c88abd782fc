// Plain file work: a bounded read of a regular file only, atomic replacement, the clearing of what
// a killed replacement left, and the worker thread that keeps slow file work off the message loop.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/WorkerThread.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::platform {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

TEST(ReadFileUpTo, ReadsAllOfAFileUpToOneByteOverTheBound) {
  TempFolder folder;
  const std::string path = folder.File("f");
  const std::string text(200000, 'k');
  WriteText(path, text);
  EXPECT_EQ(ReadFileUpTo(path, 200000), text);
  EXPECT_EQ(ReadFileUpTo(path, 300000), text);
  EXPECT_EQ(ReadFileUpTo(path, 150000), text.substr(0, 150001));
  WriteText(path, "");
  EXPECT_EQ(ReadFileUpTo(path, 10), "");
}

TEST(ReadFileUpTo, RefusesWhatIsNoRegularFileNamingIt) {
  TempFolder folder;
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {folder.File("missing"), "No such file or directory"},
      {folder.Path().string(), "not a regular file"},
      {fifo, "not a regular file"},  // and no wait for a writer
  };
  for (const auto& [path, reason] : cases) {
    try {
      ReadFileUpTo(path, 100);
      ADD_FAILURE() << path << " was read";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "cannot read \"" + path + "\": " + reason);
    }
  }
}

// Whatever stands at a file's name that is not a regular file of at most the bound is refused at
// once, naming the file and the reason; a missing file is no error where it may be missing.
TEST(ReadFileWithin, TakesOnlyARegularFileWithinTheBound) {
  TempFolder folder;
  const std::string fifo = folder.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WriteText(folder.File("ten"), "0123456789");
  ASSERT_EQ(symlink("/dev/zero", folder.File("zero").c_str()), 0);
  ASSERT_EQ(symlink(folder.File("ten").c_str(), folder.File("link").c_str()), 0);
  EXPECT_EQ(ReadFileWithin(folder.File("ten"), 10), "0123456789");
  EXPECT_EQ(ReadFileWithin(folder.File("link"), 10), "0123456789") << "a link is read through";
  const std::pair<std::string, std::string> refused[] = {
      {folder.File("ten"), "larger than 9 bytes"},
      {folder.File("zero"), "not a regular file"},
      {fifo, "not a regular file"},
      {folder.Path().string(), "not a regular file"},
      {folder.File("missing"), "No such file or directory"},
  };
  for (const auto& [path, reason] : refused) {
    try {
      ReadFileWithin(path, 9);
      ADD_FAILURE() << path << " was read";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), "cannot read \"" + path + "\": " + reason);
    }
  }
  EXPECT_FALSE(ReadFileIfPresent(folder.File("missing"), 9));
  EXPECT_EQ(ReadFileIfPresent(folder.File("ten"), 10), "0123456789");
  EXPECT_THROW(ReadFileIfPresent(fifo, 9), FileError);
  EXPECT_THROW(ReadFileIfPresent(folder.File("ten"), 9), FileError);
}

// A new file gets the mode the umask gives; a replaced one keeps its own; the umask itself is
// never touched (it is the whole process's, and another thread may be creating a file).
TEST(ReplaceFileAtomically, GivesTheUmasksModeOrTheOldOneAndLeavesNothingBeside) {
  TempFolder folder;
  const mode_t old = umask(027);
  ReplaceFileAtomically(folder.File("new"), "a", Flush::No);
  WriteText(folder.File("kept"), "x");
  chmod(folder.File("kept").c_str(), 0604);
  ReplaceFileAtomically(folder.File("kept"), "b", Flush::No);
  EXPECT_EQ(umask(old), 027u);
  struct stat info {};
  ASSERT_EQ(stat(folder.File("new").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  ASSERT_EQ(stat(folder.File("kept").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  EXPECT_EQ(ReadText(folder.File("kept")), "b");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"kept", "new"}));
}

TEST(ReplaceFileAtomically, ReplacesALinkAtTheNameAndNeverWritesThroughIt) {
  TempFolder folder;
  WriteText(folder.File("elsewhere"), "untouched");
  ASSERT_EQ(symlink(folder.File("elsewhere").c_str(), folder.File("KRV.INI").c_str()), 0);
  ReplaceFileAtomically(folder.File("KRV.INI"), "new", Flush::No);
  EXPECT_FALSE(std::filesystem::is_symlink(folder.File("KRV.INI")));
  EXPECT_EQ(ReadText(folder.File("KRV.INI")), "new");
  EXPECT_EQ(ReadText(folder.File("elsewhere")), "untouched");
}

TEST(IsTemporaryName, IsTheNameADotAndSixLettersOrDigits) {
  EXPECT_TRUE(IsTemporaryName("KRV.INI.a8Zq0c", "KRV.INI"));
  EXPECT_FALSE(IsTemporaryName("KRV.INI.a8Zq0", "KRV.INI"));
  EXPECT_FALSE(IsTemporaryName("KRV.INI.a8Zq0cc", "KRV.INI"));
  EXPECT_FALSE(IsTemporaryName("KRV.INI.a8Z-0c", "KRV.INI"));
  EXPECT_FALSE(IsTemporaryName("KRV.INIxa8Zq0c", "KRV.INI"));
  EXPECT_FALSE(IsTemporaryName("KRV.INX.a8Zq0c", "KRV.INI"));
}

// Only the regular files of the game's own pattern, old enough, go; links, other names, young
// files and the files themselves stay.
TEST(RemoveAbandonedTemporaries, RemovesOnlyOldTemporariesOfTheGamesOwnFiles) {
  TempFolder folder;
  TempFolder elsewhere;
  WriteText(elsewhere.File("target"), "untouched");
  const auto write = [&](const std::string& name, bool old) {
    WriteText(folder.File(name), "x");
    if (!old) return;
    const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 120, 0}};
    utimensat(AT_FDCWD, folder.File(name).c_str(), times, 0);
  };
  write("KRV.INI", true);
  write("KRV.INI.Ab12cD", true);      // removed
  write("best.replay.Zz9Yy8", true);  // removed
  write("KRV.INI.Xy34zW", false);     // young: perhaps another copy's write
  write("KRV.INI.bak", true);         // not the pattern
  write("other.txt.Ab12cD", true);    // not one of the game's files
  ASSERT_EQ(symlink(elsewhere.File("target").c_str(), folder.File("KRV.INI.Lk00Lk").c_str()), 0);
  mkdir(folder.File("KRV.INI.Dir000").c_str(), 0700);
  const auto ours = [](std::string_view target) {
    return target == "KRV.INI" || target == "best.replay";
  };
  EXPECT_EQ(RemoveAbandonedTemporaries(folder.Path().string(), ours, std::chrono::minutes(1)), 2);
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"KRV.INI", "KRV.INI.Xy34zW", "KRV.INI.bak",
                                          "other.txt.Ab12cD", "KRV.INI.Lk00Lk", "KRV.INI.Dir000"}));
  EXPECT_EQ(ReadText(elsewhere.File("target")), "untouched");
  EXPECT_EQ(RemoveAbandonedTemporaries(folder.File("missing"), ours, std::chrono::minutes(1)), 0);
}

TEST(WorkerThread, RunsThePostedJobsInOrderOffTheCallersThreadAndAllBeforeFinishing) {
  std::vector<int> done;
  std::thread::id ranOn;
  {
    WorkerThread worker;
    for (int i = 0; i < 100; ++i) {
      worker.Post([&, i] {
        if (i == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done.push_back(i);
        ranOn = std::this_thread::get_id();
      });
    }
    worker.Finish();
    ASSERT_EQ(done.size(), 100u);
    worker.Post([&] { done.push_back(-1); });  // too late: ignored
  }
  for (int i = 0; i < 100; ++i) EXPECT_EQ(done[static_cast<size_t>(i)], i);
  EXPECT_EQ(done.size(), 100u);
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(WorkerThread, EndingWithoutFinishStillRunsWhatWasPosted) {
  int done = 0;
  {
    WorkerThread worker;
    for (int i = 0; i < 10; ++i) worker.Post([&] { ++done; });
  }
  EXPECT_EQ(done, 10);
}

}  // namespace
}  // namespace kerovan::platform
