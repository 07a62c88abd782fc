// The disk-driver fixture: device set-up through the environment, a frame counter on the mixer's
// output, and the message loop of the tests.
#include "DiskAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kerovan::test {
namespace {

std::atomic<std::int64_t> framesMixed{0};
// Frame of the latest sample louder than Silence since counting began. It starts at -1 so that a
// wait for frame 0 does not end before there is a sound. The mixer's thread writes it and the
// tests read it, hence the atomic.
std::atomic<std::int64_t> lastSoundMixed{-1};
// When the mixer made each buffer of the capture (its first minutes), by the buffer's number; every
// buffer holds bufferFrames frames.
std::array<std::atomic<std::int64_t>, 1 << 14> bufferMixedAtNs{};
std::atomic<std::int64_t> bufferFrames{0};
// SDL's stamp (its ticks, in ms) on the event being handed on by RunLoop: when it was posted.
Uint32 handingOnPostedAt = 0;
constexpr int Silence = 300;  // at or below this a sample is silence (full scale 32767)

std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void CountFrames(void*, Uint8* stream, int bytes) {
  bufferFrames = bytes / 4;
  // A frame is four bytes, two channels of 16 bits, so 2048 bytes are 512 frames. Until the end of
  // this function framesMixed is the first frame of this buffer: at 1024 the buffer is number 2.
  const auto buffer = static_cast<std::size_t>(framesMixed / (bytes / 4));
  if (buffer < bufferMixedAtNs.size()) bufferMixedAtNs[buffer] = SteadyNs();
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  // Searching backwards stops at the latest loud sample. The channels alternate, so sample i
  // belongs to frame i / 2: with framesMixed at 1024, sample 7 gives frame 1027.
  for (int i = bytes / 2 - 1; i >= 0; --i) {
    if (std::abs(int{samples[i]}) > Silence) {
      lastSoundMixed = framesMixed + i / 2;
      break;
    }
  }
  framesMixed += bytes / 4;
}

void StartCounting() {
  framesMixed = 0;
  lastSoundMixed = -1;
  Mix_SetPostMix(CountFrames, nullptr);
}

}  // namespace

TempFolder::TempFolder() {
  static int count = 0;
  // The process id keeps apart test programs that run at once, the count the folders of one
  // process.
  path_ = std::filesystem::temp_directory_path() /
          ("kerovan-audio-" + std::to_string(getpid()) + "-" + std::to_string(++count));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

audio::AudioSetup TestAudio(const TempFolder& folder, const std::string& cache) {
  audio::AudioSetup setup;
  setup.say = [](const std::string& line) { std::fprintf(stderr, "kerovan: %s\n", line.c_str()); };
  setup.cacheFolder = folder / (cache + "/kerovan");
  return setup;
}

void RunLoop(audio::AudioDevice& device, int milliseconds) {
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(milliseconds);
  for (Uint64 now = SDL_GetTicks64(); now < deadline; now = SDL_GetTicks64()) {
    SDL_Event event;
    // Waits only for the time left. An event does not end the loop, which always runs to the
    // deadline.
    if (SDL_WaitEventTimeout(&event, static_cast<int>(deadline - now))) {
      // Set before the event is handed on, because NotePostedAt is read from a player's onNotify,
      // inside HandleEvent.
      handingOnPostedAt = event.common.timestamp;
      device.HandleEvent(event);
    }
  }
}

// Runs while device_ is being constructed, so it may use only members declared before device_, as
// folder_ and said_ are.
audio::AudioSetup DiskAudio::Setup(const std::string& cache, std::vector<std::string> soundFonts) {
  audio::AudioSetup setup = TestAudio(folder_, cache);
  setup.say = [this, print = setup.say](const std::string& line) {
    said_.push_back(line);
    print(line);
  };
  setup.soundFonts = std::move(soundFonts);
  return setup;
}

void DiskAudio::SetUp() {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (folder_ / "capture.raw").c_str(), 1);
  // SDL reads the variables when it opens its driver, so they are set first. A failure here
  // returns with open_ still false, and TearDown then closes nothing.
  ASSERT_TRUE(device_.Open()) << "the disk driver did not open";
  open_ = true;
  StartCounting();
}

void DiskAudio::TearDown() {
  if (open_) device_.Close();
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_AUDIODRIVER");
}

void DiskAudio::AwaitLookups() {
  ASSERT_TRUE(device_.Renderer().WaitForLookups(std::chrono::seconds(10)));
  // The wait alone does not bring the answers to the players; this short run of the loop does.
  RunLoop(20);
}

bool DiskAudio::AwaitRenderings() {
  return device_.Renderer().WaitForRenderings(std::chrono::seconds(10));
}

Capture DiskAudio::Finish() {
  Mix_SetPostMix(nullptr, nullptr);
  // Closed before the capture is read, so that the file is complete; open_ then keeps TearDown
  // from closing again.
  device_.Close();
  open_ = false;
  return Capture(folder_.Path() / "capture.raw");
}

void DiskAudio::Reopen() {
  Mix_SetPostMix(nullptr, nullptr);
  device_.Close();
  ASSERT_TRUE(device_.Open()) << "the disk driver did not open again";
  StartCounting();
}

bool DiskAudio::ReopenLost() {
  if (!device_.Reopen()) return false;
  StartCounting();
  return true;
}

std::string DiskAudio::Tone(const std::string& name, int milliseconds) {
  WriteToneWav(folder_.Path() / name, 440, milliseconds);
  return folder_ / name;
}

std::string DiskAudio::Chord(const std::string& name, int milliseconds) {
  WriteHeldChord(folder_.Path() / name, milliseconds);
  return folder_ / name;
}

std::int64_t DiskAudio::FramesMixed() { return framesMixed.load(); }

std::chrono::steady_clock::time_point DiskAudio::NotePostedAt() {
  // The age of the event is taken off the steady clock: posted at tick 5000 and read at 5030, it
  // lies 30 ms back. The unsigned difference stays right when the 32-bit ticks wrap.
  return std::chrono::steady_clock::now() -
         std::chrono::milliseconds(SDL_GetTicks() - handingOnPostedAt);
}

std::chrono::steady_clock::time_point DiskAudio::MixedAt(std::int64_t frame) {
  const std::int64_t frames = bufferFrames.load();
  // With buffers of 512 frames, frame 1300 is in buffer 2, 276 frames after its start.
  const auto buffer = static_cast<std::size_t>(frames > 0 ? frame / frames : 0);
  if (frame < 0 || buffer >= bufferMixedAtNs.size()) return {};
  // The frames of a buffer are heard one after another from the buffer's start.
  const std::int64_t intoBuffer = (frame % frames) * 1'000'000'000 / Rate;
  return std::chrono::steady_clock::time_point(
      std::chrono::nanoseconds(bufferMixedAtNs[buffer].load() + intoBuffer));
}

bool DiskAudio::RunLoopUntilHeard(std::int64_t frame, int milliseconds) {
  // Sound already mixed at or after the frame returns true without running the loop. The limit is
  // checked between slices of 10 ms, so 25 ms allows three slices.
  for (int waited = 0; lastSoundMixed < frame; waited += 10) {
    if (waited >= milliseconds) return false;
    RunLoop(10);
  }
  return true;
}

}  // namespace kerovan::test
