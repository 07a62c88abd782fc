// Reads a Standard MIDI File just far enough to know how long it plays: every track's end in ticks,
// and the tempo changes that turn ticks into time.
#include "audio/MidiLength.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/Translation.h"

namespace kerovan::audio {
namespace {

constexpr std::int64_t DefaultTempo = 500'000;  // microseconds per quarter note
// A file that plays for longer is refused; the bound also keeps every sum within 64 bits.
constexpr std::int64_t MaxLength = 24LL * 3600 * 1'000'000;  // a day, in microseconds

// A cursor over the file's bytes that reports running past the end as a format error.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ >= bytes_.size(); }
  std::size_t Position() const { return pos_; }

  std::uint8_t Byte() {
    Need(1);
    return bytes_[pos_++];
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
      value = (value << 7) | (byte & 0x7F);
      if ((byte & 0x80) == 0) return value;
    }
    throw MidiFormatError(
        platform::Fill(platform::Tr("a delta time or length longer than four bytes at offset {1}"),
                       {std::to_string(pos_)}));
  }
  void Skip(std::size_t count) {
    Need(count);
    pos_ += count;
  }
  bool Tag(const char* tag) {
    Need(4);
    const bool same = std::equal(tag, tag + 4, bytes_.begin() + static_cast<std::ptrdiff_t>(pos_));
    pos_ += 4;
    return same;
  }

 private:
  void Need(std::size_t count) const {
    if (count > bytes_.size() - std::min(pos_, bytes_.size())) {
      throw MidiFormatError(platform::Fill(platform::Tr("the file ends early, at offset {1}"),
                                           {std::to_string(bytes_.size())}));
    }
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

struct TrackTimes {
  std::int64_t endTick = 0;
  std::map<std::int64_t, std::int64_t> tempoAtTick;  // tick -> microseconds per quarter note
};

// Data bytes that follow a channel message's status byte.
int ChannelDataBytes(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

void ReadEvent(Reader& track, std::uint8_t& runningStatus, std::int64_t tick, TrackTimes& times,
               bool& ended) {
  std::uint8_t status = track.Byte();
  if (status == 0xFF) {
    const std::uint8_t type = track.Byte();
    const std::uint32_t length = track.VariableLength();
    if (type == 0x51 && length == 3) {
      times.tempoAtTick[tick] = track.Big(3);
    } else {
      track.Skip(length);
    }
    ended = type == 0x2F;
    return;
  }
  if (status == 0xF0 || status == 0xF7) {
    track.Skip(track.VariableLength());
    return;
  }
  int dataBytes = 0;
  if (status < 0x80) {  // running status: this byte is already the first data byte
    if (runningStatus == 0)
      throw MidiFormatError(platform::Tr("a data byte without a status byte"));
    dataBytes = ChannelDataBytes(runningStatus) - 1;
  } else {
    runningStatus = status;
    dataBytes = ChannelDataBytes(status);
  }
  track.Skip(static_cast<std::size_t>(dataBytes));
}

// Walks one track chunk; a track without its end marker ends at its last event.
void ReadTrack(std::span<const std::uint8_t> body, TrackTimes& times) {
  Reader track(body);
  std::int64_t tick = 0;
  std::uint8_t runningStatus = 0;
  bool ended = false;
  while (!ended && !track.AtEnd()) {
    tick += track.VariableLength();
    ReadEvent(track, runningStatus, tick, times, ended);
  }
  times.endTick = std::max(times.endTick, tick);
}

// `micros` plus `ticks` at `microsPerUnit` microseconds per `ticksPerUnit` ticks.
std::int64_t AddTicks(std::int64_t micros, std::int64_t ticks, std::int64_t microsPerUnit,
                      std::int64_t ticksPerUnit) {
  const double estimate = static_cast<double>(ticks) * static_cast<double>(microsPerUnit) /
                          static_cast<double>(ticksPerUnit);
  if (static_cast<double>(micros) + estimate > static_cast<double>(MaxLength)) {
    throw MidiFormatError(platform::Tr("the file plays for longer than a day"));
  }
  return micros + ticks * microsPerUnit / ticksPerUnit;
}

std::chrono::microseconds TicksToTime(const TrackTimes& times, int ticksPerQuarter) {
  std::int64_t micros = 0;
  std::int64_t tick = 0;
  std::int64_t tempo = DefaultTempo;
  for (const auto& [changeTick, changeTempo] : times.tempoAtTick) {
    if (changeTick >= times.endTick) break;
    micros = AddTicks(micros, changeTick - tick, tempo, ticksPerQuarter);
    tick = changeTick;
    tempo = changeTempo;
  }
  micros = AddTicks(micros, times.endTick - tick, tempo, ticksPerQuarter);
  return std::chrono::microseconds(micros);
}

}  // namespace

std::chrono::microseconds MidiLength(std::span<const std::uint8_t> file) {
  Reader reader(file);
  if (!reader.Tag("MThd"))
    throw MidiFormatError(platform::Tr("no MThd header: not a Standard MIDI File"));
  const std::uint32_t headerLength = reader.Big(4);
  if (headerLength < 6) throw MidiFormatError(platform::Tr("a header shorter than six bytes"));
  reader.Big(2);  // format: tracks are timed alike in all three
  const std::uint32_t trackCount = reader.Big(2);
  const std::uint32_t division = reader.Big(2);
  reader.Skip(headerLength - 6);
  if (division == 0) throw MidiFormatError(platform::Tr("a time division of zero ticks"));

  TrackTimes times;
  for (std::uint32_t found = 0; found < trackCount && !reader.AtEnd();) {
    const bool isTrack = reader.Tag("MTrk");
    const std::uint32_t length = reader.Big(4);
    const std::size_t start = reader.Position();
    reader.Skip(length);
    if (!isTrack) continue;  // chunks of unknown kinds are skipped
    ReadTrack(file.subspan(start, length), times);
    ++found;
  }

  if (division & 0x8000) {  // SMPTE: frames per second and ticks per frame
    const int framesPerSecond = 256 - static_cast<int>(division >> 8);
    const int ticksPerSecond = framesPerSecond * static_cast<int>(division & 0xFF);
    if (ticksPerSecond <= 0) throw MidiFormatError(platform::Tr("a time division of zero ticks"));
    return std::chrono::microseconds(AddTicks(0, times.endTick, 1'000'000, ticksPerSecond));
  }
  return TicksToTime(times, static_cast<int>(division));
}

}  // namespace kerovan::audio
