// The background renderer: the lookups in the cache, the queue of pieces and the worker thread that
// renders them one at a time.
#include "audio/MusicRenderer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

#include "audio/MusicCache.h"
#include "platform/DataFolder.h"
#include "platform/Translation.h"

namespace kerovan::audio {

std::shared_ptr<const LoopPcm> RenderJob::Result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

bool RenderJob::LookedUp() const {
  std::lock_guard lock(mutex_);
  return lookedUp_;
}

bool RenderJob::Ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

void RenderJob::SetLookedUp(std::uint64_t key) {
  std::lock_guard lock(mutex_);
  lookedUp_ = true;
  key_ = key;
}

std::uint64_t RenderJob::Key() const {
  std::lock_guard lock(mutex_);
  return key_;
}

void RenderJob::Finish(std::shared_ptr<const LoopPcm> result) {
  std::lock_guard lock(mutex_);
  result_ = std::move(result);
  ended_ = true;
}

// Queues the rendering, unless the renderer is stopping (the job is then given up).
void MusicRenderer::Add(std::shared_ptr<RenderJob> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      job->Finish(nullptr);
      return;
    }
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_all();
}

std::shared_ptr<RenderJob> MusicRenderer::Request(RenderRequest request) {
  auto job = std::make_shared<RenderJob>(std::move(request));
  std::lock_guard lock(mutex_);
  ++lookingUp_;
  lookups_.emplace_back([this, job] { LookUpNow(job); });
  return job;
}

void MusicRenderer::Stop() {
  std::vector<std::thread> lookups;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    cancelled_ = true;
    lookups.swap(lookups_);
  }
  for (std::thread& lookup : lookups) lookup.join();
  {
    std::lock_guard lock(mutex_);
    for (const std::shared_ptr<RenderJob>& job : jobs_) job->Finish(nullptr);
    jobs_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  std::lock_guard lock(mutex_);
  stopping_ = false;
  cancelled_ = false;
  idle_.notify_all();
}

bool MusicRenderer::WaitForRenderings(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [&] { return lookingUp_ == 0 && jobs_.empty() && !busy_; });
}

bool MusicRenderer::WaitForLookups(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, limit, [&] { return lookingUp_ == 0; });
}

void MusicRenderer::Run() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);  // the frames come first
  for (;;) {
    std::shared_ptr<RenderJob> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = jobs_.front();
      jobs_.pop_front();
      busy_ = true;
    }
    RenderOrSay(*job);
    std::lock_guard lock(mutex_);
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

// A cache folder that is not the user's own, or that others may write, is not used: the piece plays
// live (rendering it on every run would cost more than it saves). One that cannot be made is only
// no cache: the piece is rendered, and not kept.
bool MusicRenderer::CacheFolderUsable(const RenderRequest& request) {
  try {
    platform::CreateFolders(request.cacheFolder);
  } catch (const std::runtime_error&) {
    return true;
  }
  const std::string reason = platform::NotPrivateReason(request.cacheFolder);
  if (reason.empty()) return true;
  if (request.say && !folderRefusalSaid_.exchange(true)) {
    request.say(platform::Fill(
        platform::Tr("the music cache \"{1}\" is not used ({2}): the music plays live"),
        {request.cacheFolder, reason}));
  }
  return false;
}

void MusicRenderer::LookUpNow(const std::shared_ptr<RenderJob>& job) {
  const RenderRequest& request = job->Request();
  const bool usable = CacheFolderUsable(request);
  const std::uint64_t key =
      RenderingKey(request.midi, FontHash(request.soundFont), request.rate, SynthVersion());
  std::optional<LoopPcm> cached = usable ? ReadMusicCache(request.cacheFolder, request.name, key,
                                                          MusicCacheBytes(request.loopFrames))
                                         : std::nullopt;
  const bool found =
      cached && cached->rate == request.rate && cached->Frames() == request.loopFrames;
  if (found) job->Finish(std::make_shared<const LoopPcm>(std::move(*cached)));
  if (!usable) job->Finish(nullptr);
  job->SetLookedUp(key);
  if (!found && usable) Add(job);
  if (request.lookedUp) request.lookedUp();
  std::lock_guard lock(mutex_);
  --lookingUp_;
  if (lookingUp_ == 0) idle_.notify_all();
}

// The soundfont's hash, read once per run and file.
std::uint64_t MusicRenderer::FontHash(const std::string& path) {
  std::lock_guard lock(fontMutex_);
  const auto known = fontHashes_.find(path);
  if (known != fontHashes_.end()) return known->second;
  return fontHashes_[path] = HashFile(path);
}

// Whatever fails on the way (memory, the synthesiser) ends the job without a rendering, and the
// piece goes on playing live.
void MusicRenderer::RenderOrSay(RenderJob& job) {
  try {
    Render(job);
  } catch (const std::exception& error) {
    job.Finish(nullptr);
    if (job.Request().say) {
      job.Request().say(
          platform::Fill(platform::Tr("{1}: the music is not rendered ({2}): it plays live"),
                         {job.Request().name, error.what()}));
    }
  }
}

void MusicRenderer::Render(RenderJob& job) {
  const RenderRequest& request = job.Request();
  std::optional<Rendering> rendering =
      RenderMidi(request.midi, request.soundFont, request.rate, request.loopFrames, cancelled_);
  if (!rendering) {
    job.Finish(nullptr);
    return;
  }
  CachedMusic music{job.Key(), std::move(*rendering)};
  WriteMusicCache(request.cacheFolder, request.name, music);
  job.Finish(std::make_shared<const LoopPcm>(HoldRendering(std::move(music.rendering))));
}

}  // namespace kerovan::audio
