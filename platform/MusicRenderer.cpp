// The background renderer: a queue of jobs, the cache looked at before anything is rendered, and a
// worker thread started on the first request and ended by StopRendering (or at exit).
#include "platform/MusicRenderer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <fstream>
#include <iterator>
#include <thread>
#include <unordered_map>

#include "platform/MusicCache.h"

namespace kerovan::platform::audio {

std::shared_ptr<const Rendering> RenderJob::Result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

bool RenderJob::WaitForLookup(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, limit, [&] { return stage_ != Stage::Lookup; });
  return result_ != nullptr;
}

bool RenderJob::WaitForResult(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, limit, [&] { return stage_ == Stage::Done; });
  return result_ != nullptr;
}

void RenderJob::Finish(std::shared_ptr<const Rendering> result) {
  {
    std::lock_guard lock(mutex_);
    stage_ = Stage::Done;
    result_ = std::move(result);
  }
  changed_.notify_all();
}

class Renderer {
 public:
  static Renderer& Instance() {
    static Renderer renderer;
    return renderer;
  }
  ~Renderer() { Stop(); }

  std::shared_ptr<RenderJob> Add(RenderRequest request) {
    auto job = std::make_shared<RenderJob>(std::move(request));
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(job);
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
    return job;
  }

  void Stop() {
    std::deque<std::shared_ptr<RenderJob>> dropped;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      cancelled_ = true;
      dropped.swap(jobs_);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    for (auto& job : dropped) job->Finish(nullptr);
    std::lock_guard lock(mutex_);
    thread_ = std::thread();
    stopping_ = false;
    cancelled_ = false;
    idle_.notify_all();
  }

  bool WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [&] { return jobs_.empty(); });
  }

 private:
  Renderer() = default;

  void Run() {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);  // the frames come first
    for (;;) {
      std::shared_ptr<RenderJob> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        job = NextJob();
      }
      const bool done = Work(*job);
      std::lock_guard lock(mutex_);
      if (done) std::erase(jobs_, job);
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  // Every waiting lookup comes before any rendering: a player may be waiting for it.
  std::shared_ptr<RenderJob> NextJob() {
    for (const auto& job : jobs_) {
      if (job->stage_ == RenderJob::Stage::Lookup) return job;
    }
    return jobs_.front();
  }

  // One step of the job; true when it is over.
  bool Work(RenderJob& job) {
    const RenderRequest& request = job.Request();
    if (job.stage_ == RenderJob::Stage::Lookup) {
      keys_[&job] =
          RenderingKey(request.midi, FontHash(request.soundFont), request.rate, SynthVersion());
      std::optional<Rendering> cached =
          ReadMusicCache(request.cacheFolder, request.name, keys_[&job]);
      if (cached && cached->rate == request.rate && cached->Frames() == request.loopFrames) {
        Done(job, std::make_shared<const Rendering>(std::move(*cached)));
        return true;
      }
      std::lock_guard lock(job.mutex_);
      job.stage_ = RenderJob::Stage::Render;
      job.changed_.notify_all();
      return false;
    }
    std::optional<Rendering> rendering =
        RenderMidi(request.midi, request.soundFont, request.rate, request.loopFrames, cancelled_);
    if (!rendering) {
      Done(job, nullptr);
      return true;
    }
    auto result = std::make_shared<const Rendering>(std::move(*rendering));
    WriteMusicCache(request.cacheFolder, request.name, {keys_[&job], *result});
    Done(job, std::move(result));
    return true;
  }

  void Done(RenderJob& job, std::shared_ptr<const Rendering> result) {
    keys_.erase(&job);
    job.Finish(std::move(result));
  }

  // The soundfont's hash, read once per run and file.
  std::uint64_t FontHash(const std::string& path) {
    const auto known = fontHashes_.find(path);
    if (known != fontHashes_.end()) return known->second;
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    return fontHashes_[path] = Hash64(bytes);
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<RenderJob>> jobs_;
  std::thread thread_;
  bool stopping_ = false;
  std::atomic<bool> cancelled_{false};
  // Used by the worker thread alone.
  std::unordered_map<std::string, std::uint64_t> fontHashes_;
  std::unordered_map<const RenderJob*, std::uint64_t> keys_;
};

std::shared_ptr<RenderJob> RequestRendering(RenderRequest request) {
  return Renderer::Instance().Add(std::move(request));
}

void StopRendering() { Renderer::Instance().Stop(); }

bool WaitForRenderings(std::chrono::milliseconds limit) {
  return Renderer::Instance().WaitIdle(limit);
}

}  // namespace kerovan::platform::audio
