// A test fixture that opens the real mixer on SDL's "disk" driver, so that what the players make is
// written to a file, and runs a message loop that hands player notifications on; the sound's set-up
// of the tests, and the message loop of a test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "SoundFixtures.h"
#include "audio/AudioDevice.h"
#include "platform/Pause.h"

namespace kerovan::test {

constexpr int Quiet = 300;            // below this a frame counts as silence (full scale 32767)
constexpr std::int64_t Buffer = 512;  // the mixer's buffer in frames
// A command lands in the next buffer; the rest allows for the test's thread being kept waiting.
constexpr std::int64_t Prompt = 4 * Buffer;

// A fresh folder under the system's temporary one, removed with the object.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The device's set-up for a test: its lines on standard error as the game's, the music renderings
// in the folder `cache`/kerovan inside the test's folder.
audio::AudioSetup TestAudio(const TempFolder& folder, const std::string& cache = "cache");

// Runs the message loop for this long, handing every player notification to its player and a
// device's removal to the device.
void RunLoop(audio::AudioDevice& device, int milliseconds);

class DiskAudio : public ::testing::Test {
 protected:
  // The music renderings are kept in `cache`/kerovan inside the test's folder; the soundfont is
  // the first of `soundFonts` that can be read.
  explicit DiskAudio(const std::string& cache = "cache",
                     std::vector<std::string> soundFonts = audio::DebianSoundFonts)
      : device_(Setup(cache, std::move(soundFonts)), pause_) {}
  void SetUp() override;
  void TearDown() override;

  // Closes the device (players go silent) and reads back everything it wrote.
  Capture Finish();
  // Closes the device and opens it again: the capture starts afresh, and the players still alive
  // load their sound into the new mixer.
  void Reopen();
  // One try at opening the device again after its loss, as the application's loop makes it: true
  // when it opened. The capture then starts afresh, as after Reopen.
  bool ReopenLost();
  // Frames the mixer has produced so far: where the next mixed sound lands in the capture.
  static std::int64_t FramesMixed();
  // When the mixer made this frame of the capture, on the steady clock (the game's clock): the disk
  // driver keeps no real time of its own, so a span of frames lasts as long as it took to make
  // them. The clock's zero for a frame not made yet or past the capture's first minutes.
  static std::chrono::steady_clock::time_point MixedAt(std::int64_t frame);
  // Within a player's onNotify: when its notification was posted, on the steady clock (to the
  // millisecond), however long the loop then took to hand it on.
  static std::chrono::steady_clock::time_point NotePostedAt();
  void RunLoop(int milliseconds) { test::RunLoop(device_, milliseconds); }
  // Runs the message loop until the mixer has put sound louder than silence into its output at or
  // after `frame` (true), or for at most `milliseconds` (false). A piece without its rendering
  // starts only once the live synthesiser has loaded, which a busy machine makes slow.
  bool RunLoopUntilHeard(std::int64_t frame, int milliseconds);
  // Lets the cache be looked at for every piece opened so far, and the players take the answers: a
  // piece played from now on starts at once (from its rendering, or live when the cache had none).
  void AwaitLookups();
  // Waits until every piece asked for is rendered (true), or for at most 10 s.
  bool AwaitRenderings();

  // A 440 Hz tone and a held chord of this length, written into the test's folder; their paths.
  std::string Tone(const std::string& name, int milliseconds);
  std::string Chord(const std::string& name, int milliseconds);

  TempFolder folder_;
  platform::Pause pause_;
  std::vector<std::string> said_;  // every line the device has said, in order
  audio::AudioDevice device_;

 private:
  audio::AudioSetup Setup(const std::string& cache, std::vector<std::string> soundFonts);

  bool open_ = false;
};

}  // namespace kerovan::test
