// The cues played by a PulseAudio server itself, beside SDL's PulseAudio driver. A stream that only
// appends makes its sound wait behind everything already queued, so a cue heard soon needs a short
// queue, and a short queue wakes the server hundreds of times a second for as long as the game is
// open. Here each cue has a stream of its own that lies idle between its plays and is written whole
// when it plays, from the server's read position: the server mixes it in at once (it rewinds its
// sink for it), while the mixer's own stream, the music, keeps a long queue and wakes it seldom.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kerovan::audio {

class ServerCues {
 public:
  // A cue's stream: 16-bit stereo at the rate it was opened with.
  class Stream {
   public:
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Starts the sound from its first frame; `ended` runs (on the server's thread) once its last
    // frame has been played, unless Stop came first. False when the server took nothing.
    bool Play(std::span<const std::uint8_t> frames, std::function<void()> ended);
    // Silences a playing sound; its `ended` never runs. False when none was playing.
    bool Stop();
    bool Playing() const { return playing_.load(); }

   private:
    friend class ServerCues;
    struct Handle;
    explicit Stream(ServerCues& owner);
    // The stream has run out: what it was last given has been played.
    void RanOut();

    ServerCues& owner_;
    std::unique_ptr<Handle> handle_;
    std::atomic<bool> playing_ = false;
    std::function<void()> ended_;  // set and run with the loop's lock held
  };

  // Connects to the server SDL's PulseAudio driver talks to (PULSE_SERVER's, or the session's);
  // nullptr when none answers within `wait`. A server is never started for it.
  static std::unique_ptr<ServerCues> Connect(std::chrono::milliseconds wait);
  ~ServerCues();  // every stream must be gone
  ServerCues(const ServerCues&) = delete;
  ServerCues& operator=(const ServerCues&) = delete;

  // A stream named `name` (as the desktop's mixer lists it) for a sound of `bytes` bytes at
  // `rate`, idle; nullptr when the server refuses it.
  std::unique_ptr<Stream> Open(const std::string& name, int rate, std::size_t bytes);
  // The volume of every stream, now and for those opened later: a gain from 0 (none) to 1.
  void SetGain(double gain);
  // Holds every stream where it is (the game's pause), or lets them go on.
  void Hold(bool held);

 private:
  struct Connection;
  explicit ServerCues(std::unique_ptr<Connection> connection);

  std::unique_ptr<Connection> connection_;
  // With the loop's lock held: what a stream opened later takes, and the streams open now.
  double gain_ = 1.0;
  bool held_ = false;
  std::vector<Stream*> streams_;
};

}  // namespace kerovan::audio
