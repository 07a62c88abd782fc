// Plain file work: a bounded read of a regular file only, and the worker thread that keeps slow
// file work off the message loop.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/WorkerThread.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::platform {
namespace {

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
