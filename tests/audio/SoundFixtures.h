// Small sound files made by the tests themselves, and a look at what the disk audio driver
// captured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kerovan::test {

constexpr int Rate = 44100;

// A mono 16-bit RIFF waveform file holding a sine tone with short fades at both ends.
void WriteToneWav(const std::filesystem::path& path, double hertz, int milliseconds,
                  double level = 0.25);

// Standard MIDI File pieces, built event by event.
struct MidiEvent {
  std::uint32_t delta;  // ticks since the previous event of the track
  std::vector<std::uint8_t> bytes;
};
using MidiTrack = std::vector<MidiEvent>;

MidiEvent Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter);
MidiEvent EndOfTrack(std::uint32_t delta);
MidiEvent Note(std::uint32_t delta, bool on, std::uint8_t key);

std::vector<std::uint8_t> SmfBytes(std::uint16_t division, const std::vector<MidiTrack>& tracks);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// An organ chord held from the first tick to the last, so that any gap in a loop is silence.
std::vector<std::uint8_t> HeldChordBytes(int milliseconds);
void WriteHeldChord(const std::filesystem::path& path, int milliseconds);

// The disk driver's output: 16-bit stereo frames at Rate, as the mixer produced them.
class Capture {
 public:
  explicit Capture(const std::filesystem::path& rawFile);

  std::int64_t Frames() const { return static_cast<std::int64_t>(samples_.size() / 2); }
  int Peak(std::int64_t from, std::int64_t to) const;  // largest magnitude in [from, to)
  // The first frame at or after `from` louder than `threshold`, or -1.
  std::int64_t FirstSound(std::int64_t from, int threshold) const;
  // The last frame louder than `threshold`, or -1.
  std::int64_t LastSound(int threshold) const;
  // The longest run of frames in [from, to) that stays at or below `threshold`.
  std::int64_t LongestQuiet(std::int64_t from, std::int64_t to, int threshold) const;
  // The root mean square of the samples of [from, to).
  double Rms(std::int64_t from, std::int64_t to) const;
  // The largest difference between a sample of the `count` frames from `a` and the same one from
  // `b`: 0 where the output repeats itself exactly.
  int LargestDifference(std::int64_t a, std::int64_t b, std::int64_t count) const;

 private:
  int Level(std::int64_t frame) const;
  std::vector<std::int16_t> samples_;
};

inline double FramesToMs(std::int64_t frames) {
  return static_cast<double>(frames) * 1000.0 / Rate;
}
inline std::int64_t MsToFrames(double ms) { return static_cast<std::int64_t>(ms * Rate / 1000.0); }

}  // namespace kerovan::test
