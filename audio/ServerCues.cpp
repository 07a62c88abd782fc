// The cues' own streams on a PulseAudio server, through libpulse's threaded main loop: its thread
// runs the streams' callbacks with the loop's lock held, and every call from the game's thread
// takes that lock.
#include "audio/ServerCues.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/volume.h>

#include <algorithm>
#include <array>
#include <thread>

namespace kerovan::audio {
namespace {

// How long a cue's queue may be before the server asks for more: long, so that an idle cue's
// stream never asks the server to wake its sink often. A cue is written whole anyway.
constexpr double QueueSeconds = 0.25;
// How long the server may take to take a new cue's stream.
constexpr std::chrono::milliseconds StreamWait{1000};
constexpr std::uint32_t FrameBytes = 4;  // 16-bit stereo
// What a stopped sound is written over with, a piece at a time.
constexpr std::array<std::uint8_t, 16384> Silence{};

class Locked {
 public:
  explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~Locked() { pa_threaded_mainloop_unlock(loop_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

pa_cvolume VolumeOf(double gain) {
  pa_cvolume volume;
  pa_cvolume_set(&volume, 2, gain <= 0 ? PA_VOLUME_MUTED : pa_sw_volume_from_linear(gain));
  return volume;
}

void Forget(pa_operation* operation) {
  if (operation != nullptr) pa_operation_unref(operation);
}

// Waits, with the loop unlocked, until `done` holds or `wait` has passed; `done` is asked with the
// loop locked.
template <class Done>
bool WaitUnlocked(pa_threaded_mainloop* loop, std::chrono::milliseconds wait, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    {
      Locked locked(loop);
      if (done()) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A stream of the cues. The server keeps the volumes it is told by the stream's group, which is the
// application's name unless the stream names one: the cues' own group keeps their volume (which
// follows the game's, muted with it) from being given to the music's stream at the next start.
pa_stream* NewStream(pa_context* context, const std::string& name, const pa_sample_spec& spec) {
  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, name.c_str());
  pa_proplist_sets(properties, "module-stream-restore.id", "kerovan-cues");
  pa_stream* stream =
      pa_stream_new_with_proplist(context, name.c_str(), &spec, nullptr, properties);
  pa_proplist_free(properties);
  return stream;
}

}  // namespace

struct ServerCues::Connection {
  pa_threaded_mainloop* loop = nullptr;
  pa_context* context = nullptr;

  ~Connection() {
    if (loop != nullptr) pa_threaded_mainloop_stop(loop);
    if (context != nullptr) {
      pa_context_disconnect(context);
      pa_context_unref(context);
    }
    if (loop != nullptr) pa_threaded_mainloop_free(loop);
  }
  pa_context_state_t State() const { return pa_context_get_state(context); }
};

struct ServerCues::Stream::Handle {
  pa_stream* stream = nullptr;
  std::size_t soundBytes = 0;
};

std::unique_ptr<ServerCues> ServerCues::Connect(std::chrono::milliseconds wait) {
  auto connection = std::make_unique<Connection>();
  connection->loop = pa_threaded_mainloop_new();
  if (connection->loop == nullptr) return nullptr;
  // The name SDL's driver gives the music's stream: the desktop's mixer lists them together.
  connection->context = pa_context_new(pa_threaded_mainloop_get_api(connection->loop), "kerovan");
  if (connection->context == nullptr ||
      pa_context_connect(connection->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(connection->loop) < 0) {
    return nullptr;
  }
  Connection& c = *connection;
  const bool ready = WaitUnlocked(c.loop, wait, [&c] {
    return c.State() == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(c.State());
  });
  if (!ready || c.State() != PA_CONTEXT_READY) return nullptr;
  return std::unique_ptr<ServerCues>(new ServerCues(std::move(connection)));
}

ServerCues::ServerCues(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

ServerCues::~ServerCues() = default;

std::unique_ptr<ServerCues::Stream> ServerCues::Open(const std::string& name, int rate,
                                                     std::size_t bytes) {
  const pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(rate), 2};
  const std::uint32_t queue = static_cast<std::uint32_t>(QueueSeconds * rate) * FrameBytes;
  pa_buffer_attr attributes{};
  attributes.maxlength = std::max(static_cast<std::uint32_t>(bytes), queue);
  attributes.tlength = queue;
  // One frame: after its sound has run out the stream waits for the next play, which the server
  // then mixes in at once.
  attributes.prebuf = FrameBytes;
  attributes.minreq = static_cast<std::uint32_t>(-1);
  attributes.fragsize = static_cast<std::uint32_t>(-1);

  std::unique_ptr<Stream> opened(new Stream(*this));
  opened->handle_->soundBytes = bytes;
  pa_stream* stream = nullptr;
  {
    Locked locked(connection_->loop);
    stream = NewStream(connection_->context, name, spec);
    if (stream == nullptr) return nullptr;
    opened->handle_->stream = stream;
    pa_stream_set_underflow_callback(
        stream, [](pa_stream*, void* self) { static_cast<Stream*>(self)->RanOut(); }, opened.get());
    const pa_cvolume volume = VolumeOf(gain_);
    const auto flags = held_ ? PA_STREAM_START_CORKED : PA_STREAM_NOFLAGS;
    if (pa_stream_connect_playback(stream, nullptr, &attributes, flags, &volume, nullptr) < 0) {
      return nullptr;
    }
  }
  const bool ready = WaitUnlocked(connection_->loop, StreamWait, [stream] {
    return pa_stream_get_state(stream) != PA_STREAM_CREATING &&
           pa_stream_get_state(stream) != PA_STREAM_UNCONNECTED;
  });
  {
    Locked locked(connection_->loop);
    if (!ready || pa_stream_get_state(stream) != PA_STREAM_READY) return nullptr;
    streams_.push_back(opened.get());
  }
  return opened;
}

void ServerCues::SetGain(double gain) {
  Locked locked(connection_->loop);
  gain_ = gain;
  const pa_cvolume volume = VolumeOf(gain);
  for (Stream* stream : streams_) {
    Forget(pa_context_set_sink_input_volume(connection_->context,
                                            pa_stream_get_index(stream->handle_->stream), &volume,
                                            nullptr, nullptr));
  }
}

void ServerCues::Hold(bool held) {
  Locked locked(connection_->loop);
  held_ = held;
  for (Stream* stream : streams_) {
    Forget(pa_stream_cork(stream->handle_->stream, held ? 1 : 0, nullptr, nullptr));
  }
}

ServerCues::Stream::Stream(ServerCues& owner)
    : owner_(owner), handle_(std::make_unique<Handle>()) {}

ServerCues::Stream::~Stream() {
  Locked locked(owner_.connection_->loop);
  std::erase(owner_.streams_, this);
  if (handle_->stream == nullptr) return;
  pa_stream_set_underflow_callback(handle_->stream, nullptr, nullptr);
  pa_stream_disconnect(handle_->stream);
  pa_stream_unref(handle_->stream);
}

bool ServerCues::Stream::Play(std::span<const std::uint8_t> frames, std::function<void()> ended) {
  Locked locked(owner_.connection_->loop);
  ended_ = std::move(ended);
  playing_ = true;
  // From where the server reads now: what an earlier sound left queued is written over.
  if (pa_stream_write(handle_->stream, frames.data(), frames.size(), nullptr, 0,
                      PA_SEEK_RELATIVE_ON_READ) < 0) {
    playing_ = false;
    return false;
  }
  return true;
}

// Silence is written over what is left of the sound rather than the queue dropped: the stream then
// runs out only at the end of what it was last given, so that its one report of running out always
// belongs to its last play.
bool ServerCues::Stream::Stop() {
  Locked locked(owner_.connection_->loop);
  if (!playing_.exchange(false)) return false;
  pa_seek_mode_t from = PA_SEEK_RELATIVE_ON_READ;
  for (std::size_t left = handle_->soundBytes; left > 0;) {
    const std::size_t part = std::min(left, Silence.size());
    if (pa_stream_write(handle_->stream, Silence.data(), part, nullptr, 0, from) < 0) break;
    from = PA_SEEK_RELATIVE;
    left -= part;
  }
  return true;
}

// On the loop's thread, with its lock held.
void ServerCues::Stream::RanOut() {
  if (playing_.exchange(false) && ended_) ended_();
}

}  // namespace kerovan::audio
