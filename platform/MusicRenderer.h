// Renders the MIDI pieces in the background, one at a time on a thread of its own at a low
// priority, and keeps the renderings in the cache. A piece asked for is first looked for in the
// cache (quick), then rendered (about a second of work for a minute of music); the players look at
// the result on the main thread and never wait for a rendering, only briefly for the cache.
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

// What a rendering is made from.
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
  // Waits at most `limit` for the cache to have been looked at; true when the rendering is there.
  bool WaitForLookup(std::chrono::milliseconds limit) const;
  // Waits at most `limit` for the job to be over; true when the rendering is there.
  bool WaitForResult(std::chrono::milliseconds limit) const;

 private:
  friend class Renderer;
  // Lookup, then Render unless the cache held it; the stage is changed by the worker alone.
  enum class Stage { Lookup, Render, Done };
  void Finish(std::shared_ptr<const Rendering> result);

  RenderRequest request_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Stage stage_ = Stage::Lookup;
  std::shared_ptr<const Rendering> result_;
};

// Queues a piece; its job goes on even when the caller lets go of it, so that the cache is filled.
std::shared_ptr<RenderJob> RequestRendering(RenderRequest request);
// Gives up the work under way and waiting, and ends the thread (the device is closing).
void StopRendering();
// Waits at most `limit` until every piece asked for is rendered or given up; true when so.
bool WaitForRenderings(std::chrono::milliseconds limit);

}  // namespace kerovan::platform::audio
