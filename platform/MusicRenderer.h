// Renders the MIDI pieces in the background, one at a time on a thread of its own at a low
// priority, and keeps the renderings in the cache. A piece asked for is first looked for in the
// cache, at once on the asking thread (reading it back takes milliseconds); only when it is not
// there is it rendered (about a second of work for a minute of music). The players look at the
// result on the main thread and never wait for it.
#pragma once

#include <chrono>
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
  RenderJob(RenderRequest request, std::uint64_t key) : request_(std::move(request)), key_(key) {}

  const RenderRequest& Request() const { return request_; }
  std::uint64_t Key() const { return key_; }
  // The rendering once it is there; nullptr until then, and for good when it could not be made.
  std::shared_ptr<const Rendering> Result() const;
  void Finish(std::shared_ptr<const Rendering> result);

 private:
  RenderRequest request_;
  std::uint64_t key_;
  mutable std::mutex mutex_;
  std::shared_ptr<const Rendering> result_;
};

// The piece's job: finished at once when the cache holds its rendering, else queued. Main thread.
std::shared_ptr<RenderJob> RequestRendering(RenderRequest request);
// Gives up the work under way and waiting, and ends the thread (the device is closing).
void StopRendering();
// Waits at most `limit` until every piece asked for is rendered or given up; true when so.
bool WaitForRenderings(std::chrono::milliseconds limit);

}  // namespace kerovan::platform::audio
