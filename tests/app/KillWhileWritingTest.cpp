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
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/HighScoreFile.h"
#include "app/ReplayFolder.h"
#include "app/SettingsFile.h"
#include "platform/Files.h"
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

// The settings file as the game keeps it: loaded, and one setting changed by the player.
int VolumeOf(int version) { return version % (app::MaxVolume + 1); }

std::string SettingsContent(int version) {
  return "; my settings\n[Sound]\nVolume=" + std::to_string(VolumeOf(version)) +
         "\nMute=false\n\n[Display]\nFullScreen=true\n";
}

void WriteSettings(const std::string& folder, int version) {
  std::ostringstream messages;
  app::SettingsFile file(folder, messages);
  file.Load();
  file.SetVolume(VolumeOf(version));
  if (!messages.str().empty()) throw std::runtime_error(messages.str());
}

// best.replay as the recorder's writer keeps it: the score line and the run's recording, replaced
// whole.
std::string BestReplayContent(int version) {
  std::string recording = "version 1\nstore 0\nclock 1797490142\nkey Enter\n";
  for (int i = 0; i < 200; ++i) recording += "tick 52\nkey Space\n";
  return app::BestReplayText(version, recording + "answer end\nend\n");
}

void WriteBestReplay(const std::string& folder, int version) {
  platform::ReplaceFileAtomically(app::BestReplayPath(folder), BestReplayContent(version));
}

// A new writer is one more line here.
const Writer Writers[] = {
    {"HighScore", "KRV.INI",
     [](const std::string& folder, int version) { app::HighScoreFile(folder).Write(version); },
     HighScoreContent},
    {"Settings", "kerovan.ini", WriteSettings, SettingsContent},
    {"BestReplay", "best.replay", WriteBestReplay, BestReplayContent},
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

// The mean time of one write, so that the kills can land anywhere in the first few. The versions
// alternate (a writer may skip a value the file holds already) and end with version 0.
std::chrono::microseconds MeanWriteTime(const Writer& writer, const std::string& folder) {
  constexpr int Count = 20;
  Clock::time_point start = Clock::now();
  for (int i = 1; i <= Count; ++i) writer.write(folder, i % 2);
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

// What one kill left: the versions begun and finished when it landed, and the file's text.
struct Outcome {
  int started = 0;
  int finished = 0;
  std::string text;
};

class KillWhileWriting : public ::testing::TestWithParam<Writer> {
 protected:
  void SetUp() override {
    WriteText(path_, GetParam().content(0));
    void* shared =
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    progress_ = new (shared) Progress;
  }
  void TearDown() override {
    if (progress_ != nullptr) munmap(progress_, sizeof(Progress));
  }

  // Starts a child that writes from version 0 on and kills it `delay` after its first write
  // began; nothing when the child could not be started or ended by itself.
  std::optional<Outcome> KillAWriter(std::chrono::microseconds delay) {
    WriteText(path_, GetParam().content(0));
    progress_->started = progress_->finished = 0;
    pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) WriteForever(GetParam(), folderPath_, *progress_);
    while (progress_->started == 0 && waitpid(child, nullptr, WNOHANG) == 0) {
      std::this_thread::yield();
    }
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) return std::nullopt;
    return Outcome{progress_->started, progress_->finished, ReadText(path_)};
  }

  TempFolder folder_{QuickFolder()};
  const std::string folderPath_ = folder_.Path().string();
  const std::string path_ = folder_.File(GetParam().fileName);
  Progress* progress_ = nullptr;
};

TEST_P(KillWhileWriting, LeavesTheOldOrTheNewFileWhole) {
  constexpr int Kills = 1000;
  const Writer& writer = GetParam();
  const std::chrono::microseconds window = 2 * MeanWriteTime(writer, folderPath_);
  ASSERT_EQ(ReadText(path_), writer.content(0)) << "the writer changes more than its value";
  std::mt19937 random(13);
  std::uniform_int_distribution<int64_t> delay(0, window.count());
  int duringWrite = 0, leftovers = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    std::optional<Outcome> left = KillAWriter(std::chrono::microseconds(delay(random)));
    ASSERT_TRUE(left) << "the writer did not start or ended by itself";
    ASSERT_TRUE(left->text == writer.content(left->finished) ||
                left->text == writer.content(left->started))
        << "kill " << kill << " between version " << left->finished << " and " << left->started
        << " left:\n"
        << left->text;
    duringWrite += left->started != left->finished;
    leftovers += RemoveAllBut(folder_, writer.fileName);
  }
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
