// Writers for the tests' tone and MIDI files, and the reader for captured output.
#include "SoundFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace kerovan::test {
namespace {

// Builds WAV and MIDI files byte by byte in memory, then writes them out whole, and measures raw
// captured audio. The small writers here set the byte order: little-endian for WAV, big-endian for
// MIDI. Chunk contents are built before their headers, since each header states a length. A
// capture is loaded once into interleaved left and right samples, and its measurements take frame
// numbers, which they double to index the samples.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  // Lowest byte first: 0x1234 in two bytes becomes 34 12. Bits above the requested bytes are
  // dropped.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Highest byte first: 6 in four bytes becomes 00 00 00 06.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Seven bits a byte, highest group first, with the top bit set on all but the last. Groups are
// collected from the low end and reversed: 480 gives 60 then 83, written as 83 60. Zero still
// gives one byte.
void PutVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::vector<std::uint8_t> groups{static_cast<std::uint8_t>(value & 0x7F)};
  while (value >>= 7) groups.push_back(static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  out.insert(out.end(), groups.rbegin(), groups.rend());
}

}  // namespace

void WriteToneWav(const std::filesystem::path& path, double hertz, int milliseconds, double level) {
  // The product is an int, so the length must stay at or below 48695 ms.
  const int frames = Rate * milliseconds / 1000;
  const int fade = Rate / 200;  // 5 ms
  std::vector<std::uint8_t> data;
  for (int i = 0; i < frames; ++i) {
    // The ramp rises from 0 over 220 frames and falls back to 0 at the last one, so the tone
    // starts and stops without a click; frame 110 has half the level. A tone shorter than both
    // fades never reaches full level.
    const double ramp = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
    const double value = level * ramp * std::sin(2 * std::numbers::pi * hertz * i / Rate);
    // Going through int16_t keeps the two's complement bits of negative samples: -2 is stored as
    // FE FF. `level` must not exceed 1, or the value leaves the 16-bit range.
    PutLittle(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(value * 32767)), 2);
  }
  std::vector<std::uint8_t> file;
  for (char c : std::string("RIFF")) file.push_back(static_cast<std::uint8_t>(c));
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36.
  PutLittle(file, static_cast<std::uint32_t>(36 + data.size()), 4);
  for (char c : std::string("WAVEfmt ")) file.push_back(static_cast<std::uint8_t>(c));
  PutLittle(file, 16, 4);
  PutLittle(file, 1, 2);  // PCM
  PutLittle(file, 1, 2);  // mono
  PutLittle(file, Rate, 4);
  // Bytes a second, then bytes a frame, then bits a sample; all three follow from mono 16-bit and
  // must change with it.
  PutLittle(file, Rate * 2, 4);
  PutLittle(file, 2, 2);
  PutLittle(file, 16, 2);
  for (char c : std::string("data")) file.push_back(static_cast<std::uint8_t>(c));
  PutLittle(file, static_cast<std::uint32_t>(data.size()), 4);
  file.insert(file.end(), data.begin(), data.end());
  WriteFile(path, file);
}

// The tempo takes three bytes, highest first: 500000 becomes 07 A1 20. Larger values than 24 bits
// hold lose their top byte.
MidiEvent Tempo(std::uint32_t delta, std::uint32_t microsPerQuarter) {
  return {delta,
          {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microsPerQuarter >> 16),
           static_cast<std::uint8_t>(microsPerQuarter >> 8),
           static_cast<std::uint8_t>(microsPerQuarter)}};
}

MidiEvent EndOfTrack(std::uint32_t delta) { return {delta, {0xFF, 0x2F, 0x00}}; }

// Both kinds of event go to the first channel with velocity 100.
MidiEvent Note(std::uint32_t delta, bool on, std::uint8_t key) {
  return {delta, {static_cast<std::uint8_t>(on ? 0x90 : 0x80), key, 100}};
}

// One track makes a format 0 file, several a format 1 file. The end-of-track event is not added
// here, so each track must bring its own.
std::vector<std::uint8_t> SmfBytes(std::uint16_t division, const std::vector<MidiTrack>& tracks) {
  std::vector<std::uint8_t> file{'M', 'T', 'h', 'd'};
  PutBig(file, 6, 4);
  PutBig(file, tracks.size() > 1 ? 1 : 0, 2);
  PutBig(file, static_cast<std::uint32_t>(tracks.size()), 2);
  PutBig(file, division, 2);
  for (const MidiTrack& track : tracks) {
    std::vector<std::uint8_t> body;
    for (const MidiEvent& event : track) {
      // Events are copied with their status byte every time; running status is not used.
      PutVariableLength(body, event.delta);
      body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    }
    for (char c : std::string("MTrk")) file.push_back(static_cast<std::uint8_t>(c));
    PutBig(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
  }
  return file;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers opening and
  // writing.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// No tempo event is written, as 500000 is the standard's default. 400 ms gives 384 ticks;
// multiples of 25 ms convert without rounding.
std::vector<std::uint8_t> HeldChordBytes(int milliseconds) {
  // 480 ticks a quarter at 500000 microseconds a quarter: 0.96 ticks a millisecond.
  const auto ticks = static_cast<std::uint32_t>(milliseconds * 480 / 500);
  // A delta counts from the previous event, so the zeros start both notes together and put the
  // second release and the track's end on the same tick as the first release.
  const MidiTrack track = {
      {0, {0xC0, 19}},  // church organ: no decay while held
      Note(0, true, 60),  Note(0, true, 67), Note(ticks, false, 60),
      Note(0, false, 67), EndOfTrack(0),
  };
  return SmfBytes(480, {track});
}

void WriteHeldChord(const std::filesystem::path& path, int milliseconds) {
  WriteFile(path, HeldChordBytes(milliseconds));
}

// A file that cannot be opened gives an empty capture, in which the searches find nothing. An odd
// last byte is ignored.
Capture::Capture(const std::filesystem::path& rawFile) {
  std::ifstream in(rawFile, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  samples_.resize(bytes.size() / 2);
  std::copy_n(bytes.data(), samples_.size() * 2, reinterpret_cast<char*>(samples_.data()));
}

// The louder channel counts. `frame` is not checked here; the callers keep it within the capture.
int Capture::Level(std::int64_t frame) const {
  const auto at = static_cast<std::size_t>(frame) * 2;
  return std::max(std::abs(int{samples_[at]}), std::abs(int{samples_[at + 1]}));
}

// The range is clipped to the capture, and an empty one gives 0.
int Capture::Peak(std::int64_t from, std::int64_t to) const {
  int peak = 0;
  for (std::int64_t frame = std::max<std::int64_t>(from, 0); frame < std::min(to, Frames());
       ++frame) {
    peak = std::max(peak, Level(frame));
  }
  return peak;
}

std::int64_t Capture::FirstSound(std::int64_t from, int threshold) const {
  for (std::int64_t frame = std::max<std::int64_t>(from, 0); frame < Frames(); ++frame) {
    if (Level(frame) > threshold) return frame;
  }
  return -1;
}

std::int64_t Capture::LastSound(int threshold) const {
  for (std::int64_t frame = Frames() - 1; frame >= 0; --frame) {
    if (Level(frame) > threshold) return frame;
  }
  return -1;
}

std::int64_t Capture::LongestQuiet(std::int64_t from, std::int64_t to, int threshold) const {
  std::int64_t longest = 0;
  std::int64_t run = 0;
  for (std::int64_t frame = std::max<std::int64_t>(from, 0); frame < std::min(to, Frames());
       ++frame) {
    // Any louder frame restarts the run: with threshold 10, levels 3, 12, 5, 7 give runs 1, 0, 1,
    // 2, so the longest is 2.
    run = Level(frame) > threshold ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

double Capture::Rms(std::int64_t from, std::int64_t to) const {
  double sum = 0;
  std::int64_t count = 0;
  // Runs over samples, not frames, so both channels enter the mean and `count` is twice the number
  // of frames.
  for (std::int64_t i = 2 * std::max<std::int64_t>(from, 0); i < 2 * std::min(to, Frames()); ++i) {
    const double sample = samples_[static_cast<std::size_t>(i)];
    sum += sample * sample;
    ++count;
  }
  return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

int Capture::LargestDifference(std::int64_t a, std::int64_t b, std::int64_t count) const {
  // Throws instead of clipping like the others, because a shortened comparison could return 0 and
  // pass for an exact repeat.
  if (a < 0 || b < 0 || std::max(a, b) + count > Frames()) {
    throw std::out_of_range("the frames compared run past the capture");
  }
  int largest = 0;
  for (std::int64_t i = 0; i < 2 * count; ++i) {
    // As ints the difference of two 16-bit samples, up to 65535, cannot overflow.
    const int left = samples_[static_cast<std::size_t>(2 * a + i)];
    const int right = samples_[static_cast<std::size_t>(2 * b + i)];
    largest = std::max(largest, std::abs(left - right));
  }
  return largest;
}

}  // namespace kerovan::test
