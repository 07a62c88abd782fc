// The background renderer: the cache looked at first, a queue of pieces to render, and a worker
// thread started by the first piece queued and ended by StopRendering (or at exit).
#include "platform/MusicRenderer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>
#include <unordered_map>

#include "platform/MusicCache.h"

namespace kerovan::platform::audio {

std::shared_ptr<const Rendering> RenderJob::Result() const {
  // Finish may run on the worker thread meanwhile, so the pointer is copied under the lock; the
  // copy keeps the rendering alive for the caller.
  std::lock_guard lock(mutex_);
  return result_;
}

void RenderJob::Finish(std::shared_ptr<const Rendering> result) {
  std::lock_guard lock(mutex_);
  result_ = std::move(result);
}

namespace {

// One mutex guards the queue, busy_ and stopping_; wake_ tells the worker of a new piece or a
// stop, idle_ tells WaitIdle that nothing is left. cancelled_ is atomic because it is handed to a
// rendering that runs without the lock.
class Renderer {
 public:
  static Renderer& Instance() {
    static Renderer renderer;
    return renderer;
  }
  ~Renderer() { Stop(); }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Add(std::shared_ptr<RenderJob> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
      // The thread is not joinable before the first piece, nor after Stop has joined it, so a
      // piece added later starts a new one.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_all();
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      cancelled_ = true;
      jobs_.clear();
    }
    wake_.notify_all();
    // Joined without the lock, which Run needs in order to see stopping_ and return. The flags are
    // cleared only afterwards, or the worker could miss the stop and wait for ever.
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    cancelled_ = false;
    idle_.notify_all();
  }

  bool WaitIdle(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, limit, [&] { return jobs_.empty() && !busy_; });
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
        job = jobs_.front();
        jobs_.pop_front();
        // Set under the same lock as the pop, so WaitIdle never sees an empty queue while a piece
        // is still in work.
        busy_ = true;
      }
      Render(*job);
      std::lock_guard lock(mutex_);
      busy_ = false;
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  void Render(RenderJob& job) {
    const RenderRequest& request = job.Request();
    std::optional<Rendering> rendering =
        RenderMidi(request.midi, request.soundFont, request.rate, request.loopFrames, cancelled_);
    // Without a rendering the job is never finished and its result stays null.
    if (!rendering) return;
    auto result = std::make_shared<const Rendering>(std::move(*rendering));
    // Comes before Finish, which takes `result` by move.
    WriteMusicCache(request.cacheFolder, request.name, {job.Key(), *result});
    job.Finish(std::move(result));
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<RenderJob>> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};

// The soundfont's hash, read once per run and file. Main thread.
std::uint64_t FontHash(const std::string& path) {
  static std::unordered_map<std::string, std::uint64_t> hashes;
  const auto known = hashes.find(path);
  if (known != hashes.end()) return known->second;
  return hashes[path] = HashFile(path);
}

}  // namespace

std::shared_ptr<RenderJob> RequestRendering(RenderRequest request) {
  // The key is made while `request` still has its contents; the job takes them below.
  const std::uint64_t key =
      RenderingKey(request.midi, FontHash(request.soundFont), request.rate, SynthVersion());
  std::optional<Rendering> cached = ReadMusicCache(request.cacheFolder, request.name, key);
  // A cached rendering of another rate or length is not used: with 44100 frames asked for, one of
  // 44099 is rendered anew.
  const bool usable =
      cached && cached->rate == request.rate && cached->Frames() == request.loopFrames;
  auto job = std::make_shared<RenderJob>(std::move(request), key);
  if (usable) {
    job->Finish(std::make_shared<const Rendering>(std::move(*cached)));
  } else {
    Renderer::Instance().Add(job);
  }
  return job;
}

void StopRendering() { Renderer::Instance().Stop(); }

bool WaitForRenderings(std::chrono::milliseconds limit) {
  return Renderer::Instance().WaitIdle(limit);
}

}  // namespace kerovan::platform::audio
