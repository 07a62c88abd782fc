// What an open player does with its file: a waveform on a mixer channel of its own, or a MIDI piece
// on the one music stream. Used by MediaPlayer; everything here runs on the message loop's thread.
// A playback keeps its file's bytes, so that it can load its sound into any mixer that opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"

namespace kerovan::audio {

class Playback : public DeviceSound {
 public:
  explicit Playback(AudioDevice& device) : device_(device) { device_.AddSound(*this); }
  virtual ~Playback() { device_.RemoveSound(*this); }
  Playback(const Playback&) = delete;
  Playback& operator=(const Playback&) = delete;

  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Rewind() = 0;
  // A notification of this player arrived; true when it still stands and onNotify should run.
  virtual bool Accept(NoteKind kind, std::uint32_t serial) = 0;
  // After onNotify: a piece that ended and was not played again leaves the music stream.
  virtual void Settle() {}

 protected:
  AudioDevice& device_;
};

// Both read the whole file first and throw MediaError naming the file and the reason.
std::unique_ptr<Playback> OpenWave(AudioDevice& device, const std::string& path, int playerId);
std::unique_ptr<Playback> OpenMidi(AudioDevice& device, const std::string& path, int playerId);

// The largest sound files read: a cue is a few seconds of waveform (16 MB is a minute and a half
// of CD sound), and a piece of music in MIDI is a few kilobytes (a megabyte is hours of notes).
constexpr std::size_t MaxWaveFileBytes = std::size_t{16} << 20;
constexpr std::size_t MaxMidiFileBytes = std::size_t{1} << 20;

// The regular file's bytes, at most `limit` of them; MediaError naming the file and the reason
// (the system's, not a regular file, larger than the bound) when it cannot be read.
std::vector<std::uint8_t> ReadSoundFile(const std::string& path, std::size_t limit);

}  // namespace kerovan::audio
