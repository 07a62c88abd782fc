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
#include <string>

#include "audio/AudioDevice.h"

namespace kerovan::audio {

class MediaPlayer : private NotifiedPlayer {
 public:
  // Plays on `device`, which must outlive the player.
  explicit MediaPlayer(AudioDevice& device);
  ~MediaPlayer();
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  // Throws MediaError naming the file and giving the system's reason.
  void Open(const std::string& path);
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
  void Notified(NoteKind kind, std::uint32_t serial) override;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kerovan::audio
