// Readers of RIFF waveform files and Standard MIDI Files for the tests of the generated sounds.
#include "SoundFiles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

namespace kerovan::testing {

namespace {

// Loads a sound file whole into memory and decodes it with strict checks, so that the first
// structural fault found throws. ReadWave and ReadMidi each walk the bytes once through a Cursor,
// whose position is shared with the helpers that decode one chunk or track, so fields must be read
// in file order. PairNotes and MidiSeconds then work on a decoded MidiFile alone and rely on what
// ReadTrack has enforced, such as each track being non-empty.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), {}};
}

// A cursor over a file's bytes; running past the end throws.
class Cursor {
 public:
  Cursor(const std::vector<std::uint8_t>& bytes, std::string name) : bytes_(bytes), name_(name) {}

  std::size_t Position() const { return pos_; }
  std::size_t Left() const { return bytes_.size() - pos_; }
  std::uint8_t Byte() {
    Need(1);
    return bytes_[pos_++];
  }
  std::uint8_t Peek() {
    Need(1);
    return bytes_[pos_];
  }
  std::string Tag() {
    Need(4);
    pos_ += 4;
    return std::string(bytes_.begin() + static_cast<long>(pos_) - 4,
                       bytes_.begin() + static_cast<long>(pos_));
  }
  std::uint32_t Little(int count) {
    std::uint32_t value = 0;
    // The lowest byte comes first: 0x44 0xAC gives 0x44 | 0xAC << 8 = 0xAC44, or 44100.
    for (int i = 0; i < count; ++i) value |= std::uint32_t{Byte()} << (8 * i);
    return value;
  }
  std::uint32_t Big(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | Byte();
    return value;
  }
  std::uint32_t VariableLength() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t byte = Byte();
      // Each byte adds seven bits, highest first, and a set top bit means another follows: 0x81
      // 0x48 gives 1 << 7 | 72 = 200.
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return value;
    }
    Fail("a variable-length number longer than four bytes");
  }
  void Skip(std::size_t count) {
    Need(count);
    pos_ += count;
  }
  // Being noreturn lets VariableLength end on this call without a return value.
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(name_ + ": " + what + " at offset " + std::to_string(pos_));
  }

 private:
  void Need(std::size_t count) const {
    // Comparing with what is left, not adding count to pos_, cannot overflow; pos_ never passes
    // the size, so Left() does not wrap.
    if (count > Left()) Fail("the file ends early");
  }

  // Held by reference, so the vector must outlive the cursor; both readers declare it first in the
  // same scope.
  const std::vector<std::uint8_t>& bytes_;
  std::string name_;
  std::size_t pos_ = 0;
};

void ReadFormat(Cursor& in, std::uint32_t size, WaveFile& wave) {
  if (size < 16) in.Fail("a format chunk shorter than 16 bytes");
  wave.format = static_cast<int>(in.Little(2));
  wave.channels = static_cast<int>(in.Little(2));
  wave.sampleRate = static_cast<int>(in.Little(4));
  const std::uint32_t byteRate = in.Little(4);
  const std::uint32_t blockAlign = in.Little(2);
  wave.bitsPerSample = static_cast<int>(in.Little(2));
  // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz the byte rate must then be
  // 176400.
  if (blockAlign != static_cast<std::uint32_t>(wave.channels * wave.bitsPerSample / 8)) {
    in.Fail("a block alignment that does not match channels and sample size");
  }
  if (byteRate != blockAlign * static_cast<std::uint32_t>(wave.sampleRate)) {
    in.Fail("a byte rate that does not match the sample rate");
  }
  // Steps over any extension, such as 2 bytes of an 18-byte chunk; the check at the top keeps the
  // subtraction from wrapping.
  in.Skip(size - 16);
}

void ReadData(Cursor& in, std::uint32_t size, WaveFile& wave) {
  // The size is still 0 if no format chunk came first, so this catches a wrong chunk order as well
  // as other sample sizes.
  if (wave.bitsPerSample != 16) in.Fail("data before a 16-bit format chunk");
  if (size % (2 * static_cast<std::uint32_t>(wave.channels)) != 0) in.Fail("a partial frame");
  for (std::uint32_t i = 0; i < size / 2; ++i) {
    // The cast restores the sign: 0xFFFF becomes -1.
    wave.samples.push_back(static_cast<std::int16_t>(in.Little(2)));
  }
}

}  // namespace

double WaveFile::Seconds() const {
  // The samples of all channels are counted together: 88200 of them in stereo at 44100 Hz last one
  // second.
  return static_cast<double>(samples.size()) / channels / sampleRate;
}

WaveFile ReadWave(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  Cursor in(bytes, path.filename().string());
  if (in.Tag() != "RIFF") in.Fail("no RIFF tag");
  // The tag and the size field itself, 8 bytes, are not counted. A file cut short after writing
  // fails here.
  if (in.Little(4) != bytes.size() - 8) in.Fail("a RIFF size that is not the file's size less 8");
  if (in.Tag() != "WAVE") in.Fail("no WAVE tag");
  WaveFile wave;
  bool hasData = false;
  while (in.Left() > 0) {
    const std::string tag = in.Tag();
    const std::uint32_t size = in.Little(4);
    if (size > in.Left()) in.Fail("a chunk " + tag + " longer than the file");
    if (tag == "fmt ") {
      ReadFormat(in, size, wave);
    } else if (tag == "data") {
      ReadData(in, size, wave);
      hasData = true;
    } else {
      in.Skip(size);
    }
    if (size % 2 == 1) in.Skip(1);  // chunks are padded to an even size
  }
  if (!hasData) in.Fail("no data chunk");
  return wave;
}

namespace {

// Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
// messages two.
int ChannelDataBytes(std::uint8_t status) {
  const int kind = status & 0xF0;
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

std::vector<MidiEvent> ReadTrack(Cursor& in, std::size_t end) {
  std::vector<MidiEvent> events;
  std::int64_t tick = 0;
  std::uint8_t running = 0;
  while (in.Position() < end) {
    // Tested before each further event, so an end-of-track event (type 0x2F) can only be the last.
    // Reading data[0] is valid because a meta event always stores its type first.
    if (!events.empty() && events.back().status == 0xFF && events.back().data[0] == 0x2F) {
      in.Fail("events after the end of the track");
    }
    // The file stores the distance from the previous event; the sum makes it a tick from the
    // start.
    tick += in.VariableLength();
    // Only peeked at: under running status this byte is already the first data byte, and the loop
    // below must still read it.
    MidiEvent event{tick, in.Peek(), {}};
    if (event.status == 0xFF) {
      in.Byte();
      event.data.push_back(in.Byte());
      const std::uint32_t length = in.VariableLength();
      for (std::uint32_t i = 0; i < length; ++i) event.data.push_back(in.Byte());
    } else if (event.status == 0xF0 || event.status == 0xF7) {
      in.Fail("a system exclusive message");
    } else {
      if (event.status & 0x80) {
        running = in.Byte();
      } else if (running == 0) {
        in.Fail("running status without a status byte");
      }
      // Replaces the peeked byte, which may have been data, with the status in force.
      event.status = running;
      for (int i = 0; i < ChannelDataBytes(running); ++i) {
        const std::uint8_t byte = in.Byte();
        if (byte & 0x80) in.Fail("a data byte above 127");
        event.data.push_back(byte);
      }
    }
    events.push_back(event);
  }
  // The loop also stops when the last event ran past the end into the next chunk.
  if (in.Position() != end) in.Fail("a track whose events overrun its length");
  if (events.empty() || events.back().status != 0xFF || events.back().data[0] != 0x2F) {
    in.Fail("a track without an end-of-track event");
  }
  return events;
}

}  // namespace

MidiFile ReadMidi(const std::filesystem::path& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  Cursor in(bytes, path.filename().string());
  if (in.Tag() != "MThd") in.Fail("no MThd header");
  if (in.Big(4) != 6) in.Fail("a header length other than 6");
  MidiFile file;
  file.format = static_cast<int>(in.Big(2));
  const std::uint32_t trackCount = in.Big(2);
  const std::uint32_t division = in.Big(2);
  // A set top bit marks time-code units, which ticksPerBeat cannot express.
  if (division & 0x8000) in.Fail("a time-code division instead of ticks per beat");
  file.ticksPerBeat = static_cast<int>(division);
  // Reads tracks to the end of the file and only then compares their number with the header's, so
  // both missing and surplus tracks are found.
  while (in.Left() > 0) {
    if (in.Tag() != "MTrk") in.Fail("a chunk that is not a track");
    const std::uint32_t length = in.Big(4);
    if (length > in.Left()) in.Fail("a track longer than the file");
    file.tracks.push_back(ReadTrack(in, in.Position() + length));
  }
  if (file.tracks.size() != trackCount) in.Fail("a track count that differs from the header's");
  return file;
}

std::vector<SoundingNote> PairNotes(const MidiFile& file) {
  std::vector<SoundingNote> notes;
  for (const auto& track : file.tracks) {
    // A fresh map for each track lets two tracks hold the same key on the same channel.
    std::map<std::pair<int, int>, std::int64_t> held;  // (channel, key) -> start
    for (const MidiEvent& event : track) {
      const int kind = event.status & 0xF0;
      if (event.status == 0xFF || (kind != 0x80 && kind != 0x90)) continue;
      const std::pair<int, int> id{event.status & 0x0F, event.data[0]};
      // A note-on with velocity 0 counts as a release.
      const bool on = kind == 0x90 && event.data[1] > 0;
      if (on) {
        if (held.contains(id)) throw std::runtime_error("a key struck again while held");
        held[id] = event.tick;
      } else {
        if (!held.contains(id)) throw std::runtime_error("a key released that was not held");
        // Notes are therefore listed track by track in order of release, not of start.
        notes.push_back({id.first, id.second, held[id], event.tick});
        held.erase(id);
      }
    }
    if (!held.empty()) throw std::runtime_error("a note still held at the end of its track");
  }
  return notes;
}

double MidiSeconds(const MidiFile& file) {
  // Sorted by tick, so changes from different tracks merge into one timeline; at an equal tick the
  // one read last wins.
  std::map<std::int64_t, std::int64_t> tempoAt;  // tick -> microseconds per beat
  std::int64_t end = 0;
  for (const auto& track : file.tracks) {
    end = std::max(end, track.back().tick);
    for (const MidiEvent& event : track) {
      if (event.status == 0xFF && event.data[0] == 0x51 && event.data.size() == 4) {
        // Three bytes, highest first: 0x07 0xA1 0x20 is 500000 microseconds, half a second a beat.
        tempoAt[event.tick] = (event.data[1] << 16) | (event.data[2] << 8) | event.data[3];
      }
    }
  }
  double seconds = 0.0;
  std::int64_t tick = 0;
  // The standard's tempo until the first change, 120 beats a minute.
  std::int64_t tempo = 500'000;
  for (const auto& [at, next_tempo] : tempoAt) {
    if (at >= end) break;
    // Each stretch is timed at the tempo before the change. With 480 ticks a beat, a change to
    // 250000 at tick 960 and an end at 1920, this adds 1.0 s and the return 0.5 s.
    seconds += static_cast<double>(at - tick) * tempo / file.ticksPerBeat / 1e6;
    tick = at;
    tempo = next_tempo;
  }
  return seconds + static_cast<double>(end - tick) * tempo / file.ticksPerBeat / 1e6;
}

}  // namespace kerovan::testing
