// Keeps the run's recording on disk as the run goes: a file of its own in the replays folder,
// written off the message loop once a second and at the end, and best.replay whenever the run holds
// the best game so far. A failure (an unwritable folder, a full disk) stops the recording with one
// message; the game never waits for the disk and never stops for it.
#pragma once

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/Recording.h"
#include "platform/Timer.h"
#include "platform/WorkerThread.h"

namespace kerovan::platform {
class Application;
}

namespace kerovan::app {

class RunRecorder {
 public:
  using Report = std::function<void(const std::string& message)>;

  // Starts the run's file in `folder` (created when missing), named after `start`, and removes
  // the oldest runs but those named in `inTables`. `report` receives the one message of a failure,
  // on the writer's thread.
  RunRecorder(replay::Recording& recording, std::string folder, std::time_t start, Report report,
              std::set<std::string> inTables = {});
  // Without Finish: the lines so far are written, without the end line.
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Flushes once a second from `app`'s message loop while the recorder lives.
  void FlushEverySecond(platform::Application& app);
  // Hands the lines recorded since the last call to the writer, and best.replay when a game of
  // this run has beaten it.
  void Flush();
  // Flushes, then runs `job` on the writer's thread once the lines so far are on their way to the
  // disk, with the name of the run's file in its folder (empty when it could not be made).
  void AfterWritten(std::function<void(const std::string& runFile)> job);
  // The run has ended: the end line, everything written, the file closed; waits for the writer.
  void Finish();

  // A failure has stopped the recording.
  bool Stopped() const { return stopped_.load(); }

 private:
  class Disk;
  void Close();
  void StopFlushing();

  replay::Recording& recording_;
  std::atomic<bool> stopped_ = false;
  std::unique_ptr<Disk> disk_;  // the writer's thread alone touches it
  std::optional<int32_t> bestHandedOn_;
  int64_t versionHandedOn_ = replay::FormatVersion;
  platform::Timer flushTimer_{std::chrono::seconds(1)};
  platform::Application* app_ = nullptr;
  bool closed_ = false;
  platform::WorkerThread writer_;  // last: its thread ends first
};

}  // namespace kerovan::app
