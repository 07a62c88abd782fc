// A piece of music as plain data (parts of notes on a bar grid) and its Standard MIDI File writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kerovan::sounds {

constexpr int TicksPerBeat = 480;
constexpr int DrumChannel = 9;  // General MIDI percussion (channel 10 counted from one)

struct Note {
  int key;       // MIDI key, 60 is middle C
  int start;     // ticks from the start of the piece
  int length;    // ticks
  int velocity;  // 1 to 127
};

struct Part {
  std::string name;
  int channel;  // 0 to 15
  int program;  // General MIDI program 0 to 127 (ignored on the drum channel)
  int volume;   // channel volume, controller 7
  int pan;      // controller 10, 64 is centre
  int reverb;   // controller 91
  std::vector<Note> notes;
};

struct Piece {
  std::string title;
  int beatsPerMinute;
  int beatsPerBar;
  int bars;
  std::vector<Part> parts;

  int EndTick() const { return bars * beatsPerBar * TicksPerBeat; }
};

// The bytes of a format 1 file: a tempo track, then one track per part with its name, program,
// controllers and notes. Every track ends at the piece's last bar line, so a player that loops on
// the file's length joins the end to the start exactly. Throws std::invalid_argument for a note
// outside the piece.
std::vector<std::uint8_t> EncodeMidi(const Piece& piece);

// Throws std::runtime_error naming the file when it cannot be written.
void WriteMidi(const std::filesystem::path& path, const Piece& piece);

}  // namespace kerovan::sounds
