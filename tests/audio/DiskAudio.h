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

// Runs the message loop for this long, handing every player notification to its player.
void RunLoop(int milliseconds);

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Closes the device (players go silent) and reads back everything it wrote.
  Capture Finish();
  // Closes the device and opens it again: the capture starts afresh, and the players still alive
  // load their sound into the new mixer.
  void Reopen();
  // Frames the mixer has produced so far: where the next mixed sound lands in the capture.
  static std::int64_t FramesMixed();

  TempFolder folder_;

 private:
  bool open_ = false;
};

}  // namespace kerovan::test
