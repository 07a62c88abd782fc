// Writing music as text: melodies as note names with lengths in eighths, chords by name, drum
// bars as grids of sixteenths. Every helper checks what it reads and throws std::invalid_argument
// naming the faulty token, so a slip in a score stops the build instead of sounding wrong.
#pragma once

#include <string>
#include <vector>

#include "Midi.h"

namespace kerovan::sounds {

constexpr int TicksPerEighth = TicksPerBeat / 2;
constexpr int TicksPerSixteenth = TicksPerBeat / 4;
constexpr int EighthsPerBar = 8;  // both pieces are in 4/4
constexpr int TicksPerBar = EighthsPerBar * TicksPerEighth;

// "C4" is 60; sharps and flats as in "F#5" and "Bb3".
int KeyOf(const std::string& name);

// Notes such as "A4:3 C5:1 r:2 E5:2 | ..." with lengths in eighths, starting at first_bar; each
// bar between bar lines must add up to a whole bar. A note sounds for `legato` of its length.
std::vector<Note> Melody(const std::string& text, int firstBar, int velocity, double legato);

struct Chord {
  int root;                    // pitch class, 0 is C
  std::vector<int> intervals;  // semitones above the root, starting with 0
  int bass;                    // pitch class of the bass note (the root unless written "/X")
};

// One chord per bar, separated by spaces: "Am F C G7 Dm7 Bbmaj7 Csus4 F/A".
std::vector<Chord> Chords(const std::string& text);

// The chord's tones in the octave from `lowest` up, ascending: smooth voice leading for pads.
std::vector<int> CloseVoicing(const Chord& chord, int lowest);

// The chord spread over two octaves from its root at or above `lowest`, ascending.
std::vector<int> OpenVoicing(const Chord& chord, int lowest);

// The key of the bass pitch class at or above `lowest`.
int BassKey(const Chord& chord, int lowest);

// Adds more notes to a part.
void Append(std::vector<Note>& notes, const std::vector<Note>& more);

// One drum of a bar: sixteen steps, 'X' accented, 'x' normal, 'o' soft, '.' silent.
struct DrumLine {
  int key;
  std::string steps;
};

// The strokes of one bar of drums, placed at the given bar.
std::vector<Note> DrumBar(const std::vector<DrumLine>& lines, int bar);

}  // namespace kerovan::sounds
