// Independent readers of the generated sound files, strict enough to reject a malformed header:
// RIFF PCM waveform files and Standard MIDI Files. A fault throws std::runtime_error saying where.
// The files themselves are those of the cue table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Cues.h"

namespace kerovan::testing {

// Where the build puts the generated sound files.
inline const std::filesystem::path DataDir = KEROVAN_DATA_DIR;

// The files of the cue table: those of the two pieces of music, or those of the waveform cues.
inline std::vector<std::string> TableFiles(bool music) {
  std::vector<std::string> files;
  for (const CueEntry& entry : CueTable) {
    if (IsMusic(entry.cue) == music) files.emplace_back(entry.file);
  }
  return files;
}

struct WaveFile {
  int format = 0;  // 1 is PCM
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::vector<std::int16_t> samples;  // interleaved

  double Seconds() const;
};

WaveFile ReadWave(const std::filesystem::path& path);

struct MidiEvent {
  std::int64_t tick;               // from the start of the piece
  std::uint8_t status;             // 0xFF for a meta event, else the channel message's status
  std::vector<std::uint8_t> data;  // a meta event's type first, then its data
};

struct MidiFile {
  int format = 0;
  int ticksPerBeat = 0;
  std::vector<std::vector<MidiEvent>> tracks;
};

MidiFile ReadMidi(const std::filesystem::path& path);

// A sounding note, paired from its note-on and note-off (or note-on with velocity 0).
struct SoundingNote {
  int channel;
  int key;
  std::int64_t start;
  std::int64_t end;
};

// Pairs every track's notes; throws when a note is never released or released twice.
std::vector<SoundingNote> PairNotes(const MidiFile& file);

// The piece's length in seconds, from every track's end and the tempo changes.
double MidiSeconds(const MidiFile& file);

}  // namespace kerovan::testing
