// Killed at any moment: a child process writes one of the game's files through its real writer
// again and again and is killed at a random moment, a thousand times over. After every kill the
// file holds, whole, either what the last finished write put there or what the write under way
// was putting there: never nothing, never a part.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <new>
#include <random>
#include <thread>

#include "app/HighScoreFile.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::testing {
namespace {

using Clock = std::chrono::steady_clock;

// One of the game's writers. Version 0 is in the file before the child starts; the child then
// writes versions 1, 2, 3 ... The file's whole text after a write of `version` is Content(version).
struct Writer {
  const char* name;
  const char* fileName;
  void (*write)(const std::string& folder, int version);
  std::string (*content)(int version);
};

std::string HighScoreContent(int version) {
  return "; my scores\n[Window]\nLeft=3\n\n[HIGHSCORE]\nKRVHS=" + std::to_string(version) +
         "\n; the end\n";
}

// A new writer (the settings file, a replay recording) is one more line here.
const Writer Writers[] = {
    {"HighScore", "KRV.INI",
     [](const std::string& folder, int version) { app::HighScoreFile(folder).Write(version); },
     HighScoreContent},
};

// Shared with the child: the version it has begun to write and the last one it finished.
struct Progress {
  std::atomic<int> started{0};
  std::atomic<int> finished{0};
};

[[noreturn]] void WriteForever(const Writer& writer, const std::string& folder,
                               Progress& progress) {
  try {
    for (int version = 1;; ++version) {
      progress.started = version;
      writer.write(folder, version);
      progress.finished = version;
    }
  } catch (...) {
    _exit(1);
  }
}

// The mean time of one write, so that the kills can land anywhere in the first few.
std::chrono::microseconds MeanWriteTime(const Writer& writer, const std::string& folder) {
  constexpr int Count = 20;
  Clock::time_point start = Clock::now();
  for (int i = 0; i < Count; ++i) writer.write(folder, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / Count;
}

// The writer's leftovers of a killed write (its temporary files); removed, and counted.
int RemoveAllBut(const TempFolder& folder, const std::string& fileName) {
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    if (entry.path().filename() == fileName) continue;
    std::filesystem::remove(entry.path());
    ++removed;
  }
  return removed;
}

void PrintTo(const Writer& writer, std::ostream* out) { *out << writer.name; }

// A folder in memory where there is one: a kill stops the writer between the same system calls
// as on a disk, but the flushes to the disk cost nothing, so a thousand kills take seconds.
std::filesystem::path QuickFolder() {
  const std::filesystem::path memory = "/dev/shm";
  if (access(memory.c_str(), W_OK) == 0) return memory;
  return std::filesystem::temp_directory_path();
}

class KillWhileWriting : public ::testing::TestWithParam<Writer> {};

TEST_P(KillWhileWriting, LeavesTheOldOrTheNewFileWhole) {
  constexpr int Kills = 1000;
  const Writer& writer = GetParam();
  TempFolder folder(QuickFolder());
  const std::string folderPath = folder.Path().string();
  const std::string path = folder.File(writer.fileName);
  WriteText(path, writer.content(0));
  const auto window = 2 * MeanWriteTime(writer, folderPath);
  ASSERT_EQ(ReadText(path), writer.content(0));

  void* shared =
      mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  std::mt19937 random(13);
  int duringWrite = 0, leftovers = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    WriteText(path, writer.content(0));
    Progress* progress = new (shared) Progress;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteForever(writer, folderPath, *progress);
    while (progress->started == 0) std::this_thread::yield();
    std::this_thread::sleep_for(std::uniform_int_distribution<int64_t>(0, window.count())(random) *
                                std::chrono::microseconds(1));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with status " << status;

    const int started = progress->started, finished = progress->finished;
    const std::string text = ReadText(path);
    ASSERT_TRUE(text == writer.content(finished) || text == writer.content(started))
        << "kill " << kill << " between version " << finished << " and " << started << " left:\n"
        << text;
    duringWrite += started != finished;
    leftovers += RemoveAllBut(folder, writer.fileName);
  }
  munmap(shared, sizeof(Progress));
  // Nearly all of the child's time goes into writing, so nearly every kill lands in a write.
  EXPECT_GT(duringWrite, Kills / 2);
  std::printf(
      "%s: %d kills, %d during a write, %d temporary files left behind; a write takes %lld us\n",
      writer.name, Kills, duringWrite, leftovers, static_cast<long long>(window.count() / 2));
}

INSTANTIATE_TEST_SUITE_P(Writers, KillWhileWriting, ::testing::ValuesIn(Writers),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kerovan::testing
