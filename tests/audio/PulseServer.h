// A private PulseAudio sound server for a test: its own runtime folder, socket and cookie, one null
// sink whose monitor can be recorded, started, killed and started again at the same address. The
// test process's PULSE_SERVER and PULSE_COOKIE point at it, so that the programs it starts (pactl,
// parec, the game) talk to it and to nothing else.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/TempFolder.h"

namespace kerovan::testing {

class PulseServer {
 public:
  PulseServer();
  ~PulseServer();  // kills the server if it runs
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // True when pulseaudio, pactl and parec are installed.
  static bool Installed();

  // Starts the server and waits until it answers; throws std::runtime_error with its log if not.
  void Start();
  // Ends it at once, as a crash would (SIGKILL): its clients lose their streams.
  void Kill();

  std::string Address() const { return "unix:" + folder_.File("native"); }
  std::string Cookie() const { return folder_.File("cookie"); }
  // The playback streams the server has now, one line each (`pactl list short sink-inputs`).
  std::vector<std::string> Streams() const;
  // What the null sink plays for the next `milliseconds`: 16-bit stereo frames at 44.1 kHz.
  std::vector<int16_t> Record(int milliseconds) const;
  // The root mean square of what it plays for the next `milliseconds`.
  double RecordLevel(int milliseconds) const;

 private:
  TempFolder folder_;
  pid_t pid_ = -1;
};

}  // namespace kerovan::testing
