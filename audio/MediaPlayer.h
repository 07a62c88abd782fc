// A media player in the manner of the old class library: Open a file, Play, Stop, Rewind, and an
// end-of-playback notification that always arrives on the thread of the message loop.
// Waveform files (.wav) play on a mixer channel of their own; MIDI files (.mid) on the one music
// stream, which the players share without disturbing each other. A MIDI piece plays its rendering
// (made once in the background, kept in the user's cache folder); until that is ready it is
// synthesised live, and from its next start on it plays the rendering.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

union SDL_Event;

namespace kerovan::audio {

// The failure of Open: its message names the file and gives the system's reason.
class MediaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Opens the audio device once for the whole run. With no usable device the game plays silently
// (one line on standard error, never an error box) and the device is missing. Returns false then.
// Players may be opened before it: their first Open opens the device.
bool OpenAudio();
// Closes the device; players still alive stay open but are silent until the device opens again,
// when they load their sound into it (a piece that should be sounding starts again from its top).
void CloseAudio();

// A device that goes away while open (unplugged, its sound server ended) leaves the game playing on
// silently, as after CloseAudio, with one line on standard error; the device is then missing until
// ReopenAudio succeeds. The application tries that every AudioRetryPeriod.
constexpr std::chrono::seconds AudioRetryPeriod{2};
// Between OpenAudio and CloseAudio, while no device is open.
bool AudioMissing();
// One try of the real drivers, quietly; when a device opens, the players load their sound into
// it as after OpenAudio, the pause and the volume hold, and one line on standard error says so.
// True when a device is open (also when none was missing).
bool ReopenAudio();
// The device is gone: what the loop does when SDL reports it removed.
void LoseAudio();
// The message loop hands every event here; true when it was a device's removal (then handled).
bool DispatchAudioEvent(const SDL_Event& event);

// Pauses everything that sounds, where it is: the cues and the music, and the music's pass timing
// (no end-of-pass notification arrives while paused; after the resume one arrives when the pass
// really ends). A player started while paused sounds from the resume. Holds across CloseAudio.
void PauseAudio();
void ResumeAudio();
bool AudioPaused();

// The master volume, for the cues and the music alike: a level from 0 to VolumeSteps (full, the
// level at start), in even steps of loudness, and a mute that keeps the level. Both hold across
// CloseAudio and OpenAudio.
constexpr int VolumeSteps = 10;
void SetVolume(int level);  // clamped to 0..VolumeSteps
int Volume();
void SetMuted(bool muted);
bool Muted();

class MediaPlayer {
 public:
  MediaPlayer();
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
  friend bool DispatchPlayerEvent(const SDL_Event& event);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The message loop hands every event here; true when it was a player's notification (then handled).
bool DispatchPlayerEvent(const SDL_Event& event);

}  // namespace kerovan::audio
