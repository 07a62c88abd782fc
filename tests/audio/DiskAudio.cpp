// The disk-driver fixture: device set-up through the environment, a frame counter on the mixer's
// output, and the message loop of the tests.
#include "DiskAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/MediaPlayer.h"

namespace kerovan::test {
namespace {

std::atomic<std::int64_t> framesMixed{0};

void CountFrames(void*, Uint8*, int bytes) { framesMixed += bytes / 4; }

}  // namespace

TempFolder::TempFolder() {
  static int count = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("kerovan-audio-" + std::to_string(getpid()) + "-" + std::to_string(++count));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void RunLoop(int milliseconds) {
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(milliseconds);
  for (Uint64 now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now))) {
      platform::DispatchPlayerEvent(event);
    }
  }
}

void IsolateCache(const TempFolder& folder) {
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
}

void DiskAudio::SetUp() {
  IsolateCache(folder_);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (folder_ / "capture.raw").c_str(), 1);
  ASSERT_TRUE(platform::OpenAudio()) << "the disk driver did not open";
  open_ = true;
  framesMixed = 0;
  Mix_SetPostMix(CountFrames, nullptr);
}

void DiskAudio::TearDown() {
  if (open_) platform::CloseAudio();
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("XDG_CACHE_HOME");
}

Capture DiskAudio::Finish() {
  Mix_SetPostMix(nullptr, nullptr);
  platform::CloseAudio();
  open_ = false;
  return Capture(folder_.Path() / "capture.raw");
}

void DiskAudio::Reopen() {
  Mix_SetPostMix(nullptr, nullptr);
  platform::CloseAudio();
  ASSERT_TRUE(platform::OpenAudio()) << "the disk driver did not open again";
  framesMixed = 0;
  Mix_SetPostMix(CountFrames, nullptr);
}

std::int64_t DiskAudio::FramesMixed() { return framesMixed.load(); }

}  // namespace kerovan::test
