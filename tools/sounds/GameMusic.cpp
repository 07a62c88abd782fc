// The game music: a driving 32-bar loop in A minor at 144 beats a minute. A square lead states the
// tune twice, a sawtooth lead answers in a syncopated middle part, and the last eight bars climb
// to a turnaround on E7 whose drum fill and walking bass lead back into the first bar.
#include "Music.h"
#include "Score.h"

namespace kerovan::sounds {

namespace {

constexpr int Bars = 32;

const char* const ChordChart =
    "Am F C G Am F Dm E7 "
    "Am F C G Am F E Am "
    "F G Em Am Dm G7 C E "
    "F G Am Am F G E E7";

const char* const Theme =  // bars 1-16
    "A4:1 C5:1 E5:1 A5:2 G5:1 E5:1 C5:1 | F5:2 E5:1 C5:1 A4:2 C5:2 | "
    "G4:1 C5:1 E5:1 G5:2 F5:1 E5:1 D5:1 | D5:3 B4:1 G4:4 | "
    "A4:1 C5:1 E5:1 A5:2 B5:1 C6:2 | A5:2 G5:1 F5:1 E5:2 C5:2 | "
    "D5:1 F5:1 A5:2 G5:1 F5:1 E5:1 D5:1 | E5:3 G#4:1 B4:2 D5:2 | "
    "A4:1 C5:1 E5:1 A5:2 G5:1 E5:1 C5:1 | F5:2 E5:1 C5:1 A4:2 C5:2 | "
    "G4:1 C5:1 E5:1 G5:2 F5:1 E5:1 D5:1 | D5:2 E5:1 F5:1 G5:2 B4:2 | "
    "C6:2 B5:1 A5:1 E5:2 A5:2 | F5:2 A5:1 F5:1 C5:2 F5:2 | "
    "E5:2 G#5:1 B5:1 G#5:2 E5:2 | A5:4 r:2 E5:1 G5:1";

const char* const Answer =  // bars 17-24
    "A5:3 G5:3 F5:2 | G5:3 F5:3 D5:2 | E5:3 D5:3 B4:2 | C5:3 B4:1 A4:4 | "
    "F5:3 E5:3 D5:2 | B4:2 D5:2 G5:2 F5:2 | E5:3 D5:1 C5:2 E5:2 | B4:2 E5:2 G#5:2 B5:2";

const char* const Climb =  // bars 25-32
    "C6:2 A5:1 F5:1 C6:2 A5:2 | B5:2 G5:1 D5:1 B5:2 G5:2 | "
    "A5:1 G5:1 E5:1 C5:1 E5:1 G5:1 A5:2 | C6:3 B5:1 A5:4 | "
    "F5:1 G5:1 A5:1 F5:1 C5:2 F5:2 | G5:1 A5:1 B5:1 G5:1 D5:2 G5:2 | "
    "E5:2 G#5:2 B5:2 G#5:2 | E5:2 D5:1 B4:1 G#4:1 B4:1 r:2";

// The last bar's bass walks down to the leading note G# instead of pumping on E.
const char* const TurnaroundBass = "E2:1 E3:1 D3:1 B2:1 D3:1 B2:1 A2:1 G#2:1";

// Eighth notes on the bass note with octave leaps on the off-beats of two and four.
std::vector<Note> Bass(const std::vector<Chord>& chords) {
  static const int Leap[] = {0, 0, 12, 0, 0, 0, 12, 0};
  std::vector<Note> notes;
  for (int bar = 0; bar < Bars - 1; ++bar) {
    const int key = BassKey(chords[bar], 28);
    for (int step = 0; step < EighthsPerBar; ++step) {
      const int start = bar * TicksPerBar + step * TicksPerEighth;
      notes.push_back({key + Leap[step], start, TicksPerEighth * 4 / 5, step % 2 ? 82 : 100});
    }
  }
  Append(notes, Melody(TurnaroundBass, Bars - 1, 96, 0.8));
  return notes;
}

// Short chords on every off-beat eighth.
std::vector<Note> Stabs(const std::vector<Chord>& chords) {
  std::vector<Note> notes;
  for (int bar = 0; bar < Bars; ++bar) {
    for (int step = 1; step < EighthsPerBar; step += 2) {
      const int start = bar * TicksPerBar + step * TicksPerEighth;
      for (int key : CloseVoicing(chords[bar], 60)) {
        notes.push_back({key, start, TicksPerEighth / 2, step == 3 || step == 7 ? 72 : 62});
      }
    }
  }
  return notes;
}

// Strings under the second half, held a bar each; the last lets go on the fourth beat.
std::vector<Note> Strings(const std::vector<Chord>& chords) {
  std::vector<Note> notes;
  for (int bar = 16; bar < Bars; ++bar) {
    const int length = bar == Bars - 1 ? 3 * TicksPerBeat : TicksPerBar - 20;
    for (int key : CloseVoicing(chords[bar], 55)) {
      notes.push_back({key, bar * TicksPerBar, length, 56});
    }
  }
  return notes;
}

enum Drum {
  Kick = 36,
  Snare = 38,
  ClosedHat = 42,
  OpenHat = 46,
  Crash = 49,
  Ride = 51,
  HighTom = 50,
  MidTom = 47,
  FloorTom = 43
};

const std::vector<DrumLine> Groove = {
    {Kick, "x.......x.x....."},
    {Snare, "....x.......x..."},
    {ClosedHat, "x.o.x.o.x.o.x.o."},
};

const std::vector<DrumLine> DrivingGroove = {
    // the middle part: sixteenth hats
    {Kick, "x.....x.x.x....."},
    {Snare, "....x.......x..."},
    {ClosedHat, "xoxoxoxoxoxoxoxo"},
};

const std::vector<DrumLine> RideGroove = {
    // the climb: ride and open hat
    {Kick, "x.......x.x....."},
    {Snare, "....x.......x..."},
    {Ride, "x.x.x.x.x.x.x.x."},
    {OpenHat, "..............o."},
};

const std::vector<DrumLine> ShortFill = {
    {Kick, "x.......x......."},
    {Snare, "....x.......xoxx"},
    {ClosedHat, "x.o.x.o.x.o....."},
};

const std::vector<DrumLine> LoopFill = {
    // the last bar rolls down the toms into the first
    {Kick, "x.......x......."},   {Snare, "....x...xx......"},    {HighTom, "..........xx...."},
    {MidTom, "............xx.."}, {FloorTom, "..............XX"},
};

const std::vector<DrumLine>& GrooveOf(int bar) {
  if (bar == Bars - 1) return LoopFill;
  if (bar % 8 == 7) return ShortFill;
  if (bar >= 24) return RideGroove;
  if (bar >= 16) return DrivingGroove;
  return Groove;
}

std::vector<Note> Drums() {
  std::vector<Note> notes;
  for (int bar = 0; bar < Bars; ++bar) {
    Append(notes, DrumBar(GrooveOf(bar), bar));
    if (bar % 8 == 0) Append(notes, DrumBar({{Crash, "x..............."}}, bar));
  }
  return notes;
}

}  // namespace

Piece GameMusic() {
  const std::vector<Chord> chords = Chords(ChordChart);
  Piece piece{"Kerovan game", 144, 4, Bars, {}};
  std::vector<Note> lead = Melody(Theme, 0, 96, 0.85);
  Append(lead, Melody(Climb, 24, 96, 0.85));
  piece.parts.push_back({"Square lead", 0, 80, 72, 64, 40, lead});
  piece.parts.push_back({"Saw lead", 1, 81, 68, 70, 50, Melody(Answer, 16, 92, 0.9)});
  piece.parts.push_back({"Bass", 2, 34, 78, 64, 10, Bass(chords)});
  piece.parts.push_back({"Piano stabs", 3, 5, 64, 44, 40, Stabs(chords)});
  piece.parts.push_back({"Strings", 4, 49, 70, 84, 60, Strings(chords)});
  piece.parts.push_back({"Drums", DrumChannel, 0, 72, 64, 30, Drums()});
  return piece;
}

}  // namespace kerovan::sounds
