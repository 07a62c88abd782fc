// Renders the MIDI pieces in the background and keeps the renderings in the cache. A piece asked
// for is first looked for in the cache, on a short-lived thread of its own (a rendering kept there
// is mapped back in milliseconds, but its checksum reads megabytes); only when it is not there is
// it rendered, one piece at a time on a worker thread at a low priority (about a second of work for
// a minute of music). Each lookup says when it has answered; the players look at the result on the
// main thread and never wait for it.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "audio/MusicRendering.h"

namespace kerovan::audio {

// What a rendering is made from, and where it is kept.
struct RenderRequest {
  std::string name;  // the MIDI file's name without its folder, for the cache file
  std::string cacheFolder;
  std::vector<std::uint8_t> midi;
  std::string soundFont;
  int rate = 0;
  std::int64_t loopFrames = 0;
  // Called on the lookup's thread once the cache has been looked at (the result is then there, or
  // the rendering queued).
  std::function<void()> lookedUp;
  // Takes the one line that says why a piece is not rendered (the piece then plays live); called on
  // the renderer's threads.
  std::function<void(const std::string&)> say;
};

class RenderJob {
 public:
  explicit RenderJob(RenderRequest request) : request_(std::move(request)) {}

  const RenderRequest& Request() const { return request_; }
  // The rendering once it is there; nullptr until then, and for good when it could not be made.
  std::shared_ptr<const LoopPcm> Result() const;
  // The cache has been looked at: the result is there when the cache held it.
  bool LookedUp() const;
  // Nothing more will come: the result is there, or it could not be made or was given up.
  bool Ended() const;

  // For the renderer: the key is known and the cache looked at.
  void SetLookedUp(std::uint64_t key);
  std::uint64_t Key() const;
  // The job ends, with its result or (nullptr) without one.
  void Finish(std::shared_ptr<const LoopPcm> result);

 private:
  RenderRequest request_;
  mutable std::mutex mutex_;
  bool lookedUp_ = false;
  bool ended_ = false;
  std::uint64_t key_ = 0;
  std::shared_ptr<const LoopPcm> result_;
};

// The renderer of the run (the audio device holds it): a thread per lookup in the cache, a queue of
// pieces to render, and a worker thread started by the first piece queued; Stop (or the end of the
// renderer) ends them all.
class MusicRenderer {
 public:
  MusicRenderer() = default;
  ~MusicRenderer() { Stop(); }
  MusicRenderer(const MusicRenderer&) = delete;
  MusicRenderer& operator=(const MusicRenderer&) = delete;

  // Starts looking for the piece in the cache and, when it is not there, queues its rendering.
  std::shared_ptr<RenderJob> Request(RenderRequest request);
  // Gives up the work under way and waiting, and ends the threads (the device is closing). Pieces
  // asked for later are looked up and rendered again.
  void Stop();
  // Waits at most `limit` until every piece asked for is rendered or given up; true when so.
  bool WaitForRenderings(std::chrono::milliseconds limit);
  // Waits at most `limit` until the cache has been looked at for every piece asked for.
  bool WaitForLookups(std::chrono::milliseconds limit);

 private:
  void Add(std::shared_ptr<RenderJob> job);
  void Run();
  void LookUpNow(const std::shared_ptr<RenderJob>& job);
  std::uint64_t FontHash(const std::string& path);
  void Render(RenderJob& job);
  void RenderOrSay(RenderJob& job);
  bool CacheFolderUsable(const RenderRequest& request);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<RenderJob>> jobs_;
  std::vector<std::thread> lookups_;
  int lookingUp_ = 0;
  bool busy_ = false;
  bool stopping_ = false;
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
  std::mutex fontMutex_;
  std::unordered_map<std::string, std::uint64_t> fontHashes_;
  std::atomic<bool> folderRefusalSaid_{false};
};

}  // namespace kerovan::audio
