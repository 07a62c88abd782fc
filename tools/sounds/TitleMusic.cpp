// The title music: a gentle 16-bar loop in F major. Electric piano arpeggios and a warm pad carry
// the harmony; vibraphone, then flute sing the tune. The last bar is a C7 whose melody climbs back
// into the first bar, and the pad and bass let go early so nothing rings across the loop point.
#include <algorithm>

#include "Music.h"
#include "Score.h"

namespace kerovan::sounds {

namespace {

constexpr int Bars = 16;

const char* const ChordChart =
    "Fmaj7 Dm7 Bbmaj7 C Fmaj7 Am7 Bbmaj7 Csus4 "
    "Dm7 Am7 Bbmaj7 F/A Gm7 Am7 Bbmaj7 C7";

const char* const FirstTune =
    "A4:3 C5:1 E5:2 C5:2 | D5:3 C5:1 A4:4 | Bb4:2 D5:2 F5:3 E5:1 | D5:2 C5:2 G4:4 | "
    "A4:3 C5:1 F5:2 E5:2 | E5:3 D5:1 C5:4 | D5:2 C5:1 Bb4:1 A4:2 Bb4:2 | G4:6 r:2";

const char* const SecondTune =
    "F5:3 E5:1 D5:2 A4:2 | C5:3 D5:1 E5:4 | F5:2 D5:2 Bb4:2 D5:2 | C5:6 A4:2 | "
    "Bb4:3 A4:1 G4:2 Bb4:2 | C5:3 Bb4:1 A4:2 C5:2 | D5:3 C5:1 Bb4:2 A4:2 | G4:4 r:1 E4:1 F4:1 G4:1";

// Broken chords in eighths, up and back down, each note ringing into the next.
std::vector<Note> Arpeggios(const std::vector<Chord>& chords) {
  static const int Pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};
  std::vector<Note> notes;
  const int end = Bars * TicksPerBar;
  for (int bar = 0; bar < Bars; ++bar) {
    const std::vector<int> keys = OpenVoicing(chords[bar], 48);
    for (int step = 0; step < EighthsPerBar; ++step) {
      const int start = bar * TicksPerBar + step * TicksPerEighth;
      const int length = std::min(TicksPerEighth * 9 / 5, end - start);
      notes.push_back({keys[Pattern[step]], start, length, step == 0 ? 66 : 54});
    }
  }
  return notes;
}

// Held chords, one a bar; the last lets go on the fourth beat.
std::vector<Note> Pad(const std::vector<Chord>& chords) {
  std::vector<Note> notes;
  for (int bar = 0; bar < Bars; ++bar) {
    const int length = bar == Bars - 1 ? 3 * TicksPerBeat : TicksPerBar - 20;
    for (int key : CloseVoicing(chords[bar], 57)) {
      notes.push_back({key, bar * TicksPerBar, length, 48});
    }
  }
  return notes;
}

// The last bar's bass steps through G and E up to the F of the first bar.
const char* const TurnaroundBass = "C2:4 G1:2 E2:2";

// The bass note of each chord on beats one and three, the second a little softer.
std::vector<Note> Bass(const std::vector<Chord>& chords) {
  std::vector<Note> notes;
  for (int bar = 0; bar < Bars - 1; ++bar) {
    const int key = BassKey(chords[bar], 36);
    const int start = bar * TicksPerBar;
    notes.push_back({key, start, 2 * TicksPerBeat - 40, 84});
    notes.push_back({key, start + 2 * TicksPerBeat, 2 * TicksPerBeat - 60, 70});
  }
  Append(notes, Melody(TurnaroundBass, Bars - 1, 78, 0.85));
  return notes;
}

}  // namespace

Piece TitleMusic() {
  const std::vector<Chord> chords = Chords(ChordChart);
  Piece piece{"Kerovan title", 80, 4, Bars, {}};
  piece.parts.push_back({"Vibraphone", 0, 11, 92, 70, 70, Melody(FirstTune, 0, 88, 0.9)});
  piece.parts.push_back({"Flute", 1, 73, 96, 58, 70, Melody(SecondTune, 8, 84, 0.92)});
  piece.parts.push_back({"Electric piano", 2, 4, 78, 44, 60, Arpeggios(chords)});
  piece.parts.push_back({"Warm pad", 3, 89, 66, 84, 70, Pad(chords)});
  piece.parts.push_back({"Bass", 4, 32, 88, 64, 30, Bass(chords)});
  return piece;
}

}  // namespace kerovan::sounds
