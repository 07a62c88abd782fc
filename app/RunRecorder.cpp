// The recorder's two sides: the message loop takes the recording's lines and hands them on; the
// writer's thread does every file operation, so a slow or full disk never holds up a frame.
#include "app/RunRecorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "app/ReplayFolder.h"
#include "core/RecordingCheck.h"
#include "core/Script.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Translation.h"

namespace kerovan::app {

// The files of the run, on the writer's thread: the run's file, which grows as lines come, and
// best.replay, which is replaced whole. The first failure stops everything, with one message.
class RunRecorder::Disk {
 public:
  Disk(std::string folder, Report report, std::atomic<bool>& stopped)
      : folder_(std::move(folder)), report_(std::move(report)), stopped_(stopped) {}

  void Open(const std::tm& start, const std::set<std::string>& inTables) {
    try {
      platform::CreateFolders(folder_);
      file_ = CreateRunFile(folder_, start);
    } catch (const std::runtime_error& error) {
      Fail(error.what());
      return;
    }
    RemoveOldRuns(folder_, file_.path, RunsKept, inTables);
    bestOnDisk_ = ReadBestScore(BestReplayPath(folder_));
  }

  void Append(const std::string& text) {
    if (stopped_) return;
    if (written_ + text.size() > replay::MaxRecordingBytes) {
      Fail(platform::Fill(platform::Tr("the run is longer than a recording may be ({1} MB)"),
                          {std::to_string(replay::MaxRecordingBytes >> 20)}));
      return;
    }
    if (!platform::WriteAll(file_.fd, text)) {
      Fail(CannotWrite(file_.path));
      return;
    }
    written_ += text.size();
  }

  // The run's first line, written as "version 1", gives `version` instead (of the same length).
  void RewriteVersion(int64_t version) {
    if (stopped_ || file_.fd < 0) return;
    const std::string line = replay::FormatLine(replay::StepOf(replay::Op::Version, version));
    if (pwrite(file_.fd, line.data(), line.size(), 0) != static_cast<ssize_t>(line.size())) {
      Fail(CannotWrite(file_.path));
    }
  }

  // The run has a game better than best.replay's: it becomes best.replay.
  void OfferBest(int32_t score) {
    if (stopped_ || (bestOnDisk_ && score <= *bestOnDisk_)) return;
    bestOnDisk_ = score;
    holdsBest_ = true;
    KeepAsBest();
  }

  std::string FileName() const {
    return file_.path.empty() ? std::string() : file_.path.substr(file_.path.rfind('/') + 1);
  }

  // The whole run goes to best.replay once more when it holds the best game.
  void Close() {
    if (holdsBest_) KeepAsBest();
    if (file_.fd < 0) return;
    const bool closed = fdatasync(file_.fd) == 0;
    const int error = errno;
    close(file_.fd);
    file_.fd = -1;
    if (!closed && !stopped_) Fail(CannotWrite(file_.path, error));
  }

 private:
  static std::string CannotWrite(const std::string& path, int error = errno) {
    return platform::Fill(platform::Tr("cannot write \"{1}\": {2}"), {path, std::strerror(error)});
  }

  // A best.replay that cannot be written is said once; the run's own file goes on.
  void KeepAsBest() {
    if (stopped_) return;
    try {
      platform::ReplaceFileAtomically(BestReplayPath(folder_),
                                      BestReplayText(*bestOnDisk_, WrittenSoFar()));
    } catch (const std::runtime_error& error) {
      if (!bestFailed_) {
        report_(platform::Fill(platform::Tr("the best game was not kept: {1}"), {error.what()}));
      }
      bestFailed_ = true;
    }
  }

  // The run as written so far, read back from its own file: the run is not also kept in memory,
  // where it would grow for as long as the game is played.
  std::string WrittenSoFar() const {
    std::string text(written_, '\0');
    size_t done = 0;
    while (done < written_) {
      const ssize_t n =
          pread(file_.fd, text.data() + done, written_ - done, static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        throw std::runtime_error(platform::Fill(
            platform::Tr("cannot read back \"{1}\": {2}"),
            {file_.path, n < 0 ? std::strerror(errno) : platform::Tr("the file is shorter")}));
      done += static_cast<size_t>(n);
    }
    return text;
  }

  // A run's file that holds nothing yet is removed: it would only be an empty recording.
  void Fail(const std::string& reason) {
    if (stopped_.exchange(true)) return;
    if (file_.fd >= 0 && written_ == 0) unlink(file_.path.c_str());
    report_(platform::Fill(platform::Tr("the recording stopped: {1}"), {reason}));
  }

  std::string folder_;
  Report report_;
  std::atomic<bool>& stopped_;
  RunFile file_;
  size_t written_ = 0;  // bytes of the run in its file
  std::optional<int32_t> bestOnDisk_;
  bool holdsBest_ = false;
  bool bestFailed_ = false;  // said once
};

RunRecorder::RunRecorder(replay::Recording& recording, std::string folder, std::time_t start,
                         Report report, std::set<std::string> inTables)
    : recording_(recording),
      disk_(std::make_unique<Disk>(std::move(folder), std::move(report), stopped_)) {
  std::tm local{};
  localtime_r(&start, &local);
  writer_.Post(
      [disk = disk_.get(), local, inTables = std::move(inTables)] { disk->Open(local, inTables); });
}

RunRecorder::~RunRecorder() { Close(); }

void RunRecorder::FlushEverySecond(platform::Application& app) {
  app_ = &app;
  flushTimer_.onTimer = [this] { Flush(); };
  app.AddTimer(flushTimer_);
  flushTimer_.SetEnabled(true);
}

void RunRecorder::Flush() {
  std::string text = recording_.TakeText();
  if (Stopped()) return;
  if (!text.empty()) {
    writer_.Post([disk = disk_.get(), text = std::move(text)] { disk->Append(text); });
  }
  if (recording_.Version() != versionHandedOn_) {
    versionHandedOn_ = recording_.Version();
    writer_.Post(
        [disk = disk_.get(), version = versionHandedOn_] { disk->RewriteVersion(version); });
  }
  const std::optional<int32_t> best = recording_.BestScore();
  if (best && best != bestHandedOn_) {
    bestHandedOn_ = best;
    writer_.Post([disk = disk_.get(), score = *best] { disk->OfferBest(score); });
  }
}

void RunRecorder::AfterWritten(std::function<void(const std::string& runFile)> job) {
  Flush();
  writer_.Post([disk = disk_.get(), job = std::move(job)] { job(disk->FileName()); });
}

void RunRecorder::Finish() {
  if (!closed_) recording_.End();
  Close();
}

void RunRecorder::Close() {
  if (closed_) return;
  closed_ = true;
  Flush();
  writer_.Post([disk = disk_.get()] { disk->Close(); });
  StopFlushing();
  writer_.Finish();
}

void RunRecorder::StopFlushing() {
  if (app_ != nullptr) app_->RemoveTimer(flushTimer_);
  app_ = nullptr;
}

}  // namespace kerovan::app
