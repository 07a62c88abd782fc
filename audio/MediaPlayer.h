// A media player of the game's sounds: Open a file, Play, Stop, Rewind, and a notification at the
// end of each playback that always arrives on the thread of the message loop.
// Waveform files (.wav) play on a mixer channel of their own; MIDI files (.mid) on the one music
// stream, which the players share without disturbing each other. A MIDI piece plays its rendering
// (made once in the background, kept in the user's cache folder); until that is ready it is
// synthesised live, and from its next start on it plays the rendering.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace kerovan::audio {

class AudioDevice;
enum class NoteKind : std::int32_t;

// The failure of Open: its message names the file and gives the system's reason.
class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MediaPlayer {
 public:
  // Plays on `device`, which must outlive the player.
  explicit MediaPlayer(AudioDevice& device);
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  void Open(const std::string& path);  // throws MediaError
  bool IsOpen() const;

  // Starts playback and returns at once; from the start after an ended playback; a player that
  // is still sounding runs on, neither restarted nor doubled. A MIDI piece played again from its
  // own notification goes on without a gap.
  void Play();
  void Stop();    // halts playback; a pending notification then reports the end at once
  void Rewind();  // back to the start of the file (halting it, if it sounds)
  // Play, Stop and Rewind on a player that is not open throw MediaError naming its file.
  // Every Play starts from the top: after a Stop, too (the game always rewinds after stopping).

  // Called on the message loop's thread when a playback ends or is stopped.
  std::function<void()> onNotify;

 private:
  friend class AudioDevice;
  // A notification for the player with this id has come through the message loop.
  static void Deliver(AudioDevice& device, int playerId, NoteKind kind, std::uint32_t serial);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kerovan::audio
