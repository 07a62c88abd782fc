// Renders the MIDI pieces in the background and keeps the renderings in the cache. A piece asked
// for is first looked for in the cache, on a short-lived thread of its own (reading a rendering
// back takes milliseconds, but they are megabytes of memory to fill); only when it is not there is
// it rendered, one piece at a time on a worker thread at a low priority (about a second of work for
// a minute of music). The players look at the result on the main thread; a piece's first start
// waits briefly for the cache to have been looked at, never for a rendering.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MusicRendering.h"

namespace kerovan::platform::audio {

// What a rendering is made from, and where it is kept.
struct RenderRequest {
  std::string name;  // the MIDI file's name without its folder, for the cache file
  std::string cacheFolder;
  std::vector<std::uint8_t> midi;
  std::string soundFont;
  int rate = 0;
  std::int64_t loopFrames = 0;
};

class RenderJob {
 public:
  explicit RenderJob(RenderRequest request) : request_(std::move(request)) {}

  const RenderRequest& Request() const { return request_; }
  // The rendering once it is there; nullptr until then, and for good when it could not be made.
  std::shared_ptr<const Rendering> Result() const;
  // Waits at most `limit` for the cache to have been looked at; true when it has.
  bool WaitForLookup(std::chrono::milliseconds limit) const;

  // For the renderer: the key is known and the cache looked at; the rendering is there.
  void LookedUp(std::uint64_t key);
  std::uint64_t Key() const;
  void Finish(std::shared_ptr<const Rendering> result);

 private:
  RenderRequest request_;
  mutable std::mutex mutex_;
  mutable std::condition_variable lookedUp_;
  bool looked_ = false;
  std::uint64_t key_ = 0;
  std::shared_ptr<const Rendering> result_;
};

// Starts looking for the piece in the cache and, when it is not there, queues its rendering.
std::shared_ptr<RenderJob> RequestRendering(RenderRequest request);
// Gives up the work under way and waiting, and ends the threads (the device is closing).
void StopRendering();
// Waits at most `limit` until every piece asked for is rendered or given up; true when so.
bool WaitForRenderings(std::chrono::milliseconds limit);

}  // namespace kerovan::platform::audio
