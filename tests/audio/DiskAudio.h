// A test fixture that opens the real mixer on SDL's "disk" driver, so that what the players make is
// written to a file, and runs a message loop that hands player notifications on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "SoundFixtures.h"

namespace kerovan::test {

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

// Points XDG_CACHE_HOME into the folder, so that the music renderings stay inside the test.
void IsolateCache(const TempFolder& folder);

// Runs the message loop for this long, handing every player notification to its player and a
// device's removal to the device.
void RunLoop(int milliseconds);

// Lets the cache be looked at for every piece opened so far, and the players take the answers: a
// piece played from now on starts at once (from its rendering, or live when the cache had none).
void AwaitLookups();

class DiskAudio : public ::testing::Test {
 protected:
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
  // Runs the message loop until the mixer has put sound louder than silence into its output at or
  // after `frame` (true), or for at most `milliseconds` (false). A piece without its rendering
  // starts only once the live synthesiser has loaded, which a busy machine makes slow.
  static bool RunLoopUntilHeard(std::int64_t frame, int milliseconds);

  // A 440 Hz tone and a held chord of this length, written into the test's folder; their paths.
  std::string Tone(const std::string& name, int milliseconds);
  std::string Chord(const std::string& name, int milliseconds);

  TempFolder folder_;

 private:
  bool open_ = false;
};

}  // namespace kerovan::test
