// Parsing of the score notation used by the two pieces.
#include "Score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace kerovan::sounds {

namespace {

// Reads a letter and its accidental at pos and moves pos past them, so the caller goes on with the
// octave, chord quality or slash that follows.
int PitchClassOf(const std::string& name, std::size_t& pos) {
  static const std::map<char, int> Natural = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
  if (pos >= name.size() || !Natural.contains(name[pos])) {
    throw std::invalid_argument("not a note name: " + name);
  }
  int pc = Natural.at(name[pos++]);
  if (pos < name.size() && name[pos] == '#') ++pc, ++pos;
  if (pos < name.size() && name[pos] == 'b') --pc, ++pos;
  // Wraps names that leave the octave: Cb goes from -1 to 11 and B# from 12 to 0.
  return (pc + 12) % 12;
}

// The remainder of a negative number is negative in C++, hence the second +12 and % 12. Pitch
// class 9 from 60 up: -51 leaves -3, which becomes 9 and gives key 69. The result lies between
// lowest and lowest + 11.
int AtOrAbove(int pitchClass, int lowest) {
  return lowest + ((pitchClass - lowest) % 12 + 12) % 12;
}

Chord ChordOf(const std::string& name) {
  static const std::map<std::string, std::vector<int>> Qualities = {
      {"", {0, 4, 7}},        {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
      {"m7", {0, 3, 7, 10}},  {"maj7", {0, 4, 7, 11}},   {"sus4", {0, 5, 7}},
      {"add9", {0, 2, 4, 7}}, {"m9", {0, 3, 7, 10, 14}},
  };
  std::size_t pos = 0;
  Chord chord;
  chord.root = PitchClassOf(name, pos);
  const std::size_t slash = name.find('/', pos);
  // The quality is all the text between root and slash and must match a table entry exactly. In
  // "F/A" it is empty, which means major, and the bass becomes 9 instead of the root's 5.
  const std::string quality = name.substr(pos, slash == std::string::npos ? slash : slash - pos);
  if (!Qualities.contains(quality)) throw std::invalid_argument("unknown chord: " + name);
  chord.intervals = Qualities.at(quality);
  chord.bass = chord.root;
  if (slash != std::string::npos) {
    std::size_t bassPos = slash + 1;
    chord.bass = PitchClassOf(name, bassPos);
    if (bassPos != name.size()) throw std::invalid_argument("unknown chord: " + name);
  }
  return chord;
}

}  // namespace

int KeyOf(const std::string& name) {
  std::size_t pos = 0;
  const int pc = PitchClassOf(name, pos);
  if (pos >= name.size()) throw std::invalid_argument("note without octave: " + name);
  const int octave = std::stoi(name.substr(pos));
  // B#/Cb cross the octave line; a plain name never does.
  const int natural = name[0] == 'C' && pc == 11 ? -1 : (name[0] == 'B' && pc == 0 ? 1 : 0);
  // The +1 makes C4 come out as 60. Cb4 has pitch class 11 but belongs an octave lower, giving 59,
  // and B#4 an octave higher, giving 72.
  return 12 * (octave + 1 + natural) + pc;
}

std::vector<Note> Melody(const std::string& text, int firstBar, int velocity, double legato) {
  std::vector<Note> notes;
  std::istringstream tokens(text);
  std::string token;
  int bar = firstBar;
  int eighths = 0;  // within the current bar
  const auto closeBar = [&](const std::string& where) {
    // Bars are counted from zero but reported from one.
    if (eighths != EighthsPerBar) {
      throw std::invalid_argument("bar " + std::to_string(bar + 1) + " does not add up, at " +
                                  where);
    }
    ++bar;
    eighths = 0;
  };
  while (tokens >> token) {
    if (token == "|") {
      closeBar(token);
      continue;
    }
    const std::size_t colon = token.find(':');
    if (colon == std::string::npos) throw std::invalid_argument("note without length: " + token);
    const int length = std::stoi(token.substr(colon + 1));
    const std::string pitch = token.substr(0, colon);
    if (pitch != "r") {
      const int start = bar * TicksPerBar + eighths * TicksPerEighth;
      // Legato shortens only the sound: a length of 2 at 0.85 sounds for 408 of its 480 ticks,
      // while the position below still moves on by the full length, as it does for a rest.
      const int sounding = static_cast<int>(std::lround(length * TicksPerEighth * legato));
      notes.push_back({KeyOf(pitch), start, sounding, velocity});
    }
    eighths += length;
  }
  // The last bar has no bar line of its own and is checked here. A text that is empty or ends in
  // "|" therefore throws, as its last bar has no eighths.
  closeBar("the end");
  return notes;
}

// The index in the result is the bar number, so a chart needs a name for every bar its callers
// look up.
std::vector<Chord> Chords(const std::string& text) {
  std::vector<Chord> chords;
  std::istringstream tokens(text);
  std::string token;
  while (tokens >> token) chords.push_back(ChordOf(token));
  return chords;
}

// Each tone is moved into the octave by itself, so the root need not be lowest: Am from 60 gives
// 60, 64, 69, with A on top.
std::vector<int> CloseVoicing(const Chord& chord, int lowest) {
  std::vector<int> keys;
  for (int interval : chord.intervals) keys.push_back(AtOrAbove(chord.root + interval, lowest));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

std::vector<int> OpenVoicing(const Chord& chord, int lowest) {
  const int base = AtOrAbove(chord.root, lowest);
  std::vector<int> keys;
  for (int octave = 0; octave < 2; ++octave) {
    for (int interval : chord.intervals) keys.push_back(base + 12 * octave + interval);
  }
  // The octaves can interleave: the ninth of an m9 chord, 14 above the base, lies over the second
  // octave's root at 12.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// The bass can land up to eleven semitones above `lowest`: from 28, E stays at 28 but D goes up to
// 38.
int BassKey(const Chord& chord, int lowest) { return AtOrAbove(chord.bass, lowest); }

// `more` must be a different vector from `notes`, as a vector cannot insert a range of its own
// elements. The result is not sorted by time; the MIDI writer does that.
void Append(std::vector<Note>& notes, const std::vector<Note>& more) {
  notes.insert(notes.end(), more.begin(), more.end());
}

// Notes come out drum by drum, not in order of time. Step 4 of bar 1 starts at 1920 + 4 * 120 =
// 2400 ticks.
std::vector<Note> DrumBar(const std::vector<DrumLine>& lines, int bar) {
  static const std::map<char, int> Velocities = {{'X', 118}, {'x', 96}, {'o', 64}};
  std::vector<Note> notes;
  for (const DrumLine& line : lines) {
    if (line.steps.size() != 16)
      throw std::invalid_argument("drum bar not 16 steps: " + line.steps);
    for (int step = 0; step < 16; ++step) {
      const char c = line.steps[step];
      if (c == '.') continue;
      if (!Velocities.contains(c)) throw std::invalid_argument("bad drum step: " + line.steps);
      const int start = bar * TicksPerBar + step * TicksPerSixteenth;
      notes.push_back({line.key, start, TicksPerSixteenth, Velocities.at(c)});
    }
  }
  return notes;
}

}  // namespace kerovan::sounds
