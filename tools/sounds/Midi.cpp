// Standard MIDI File writer: delta times as variable-length numbers, events sorted by tick with
// note-offs before note-ons at the same tick, and an end-of-track event on the last bar line.
#include "Midi.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <tuple>

namespace kerovan::sounds {

namespace {

// An event holds its absolute tick and a complete message without its delta time. Chunk sorts the
// events and works out the deltas, so they can be collected in any order.
struct Event {
  int tick;
  int order;  // at one tick: meta and set-up first, then note-offs, then note-ons
  std::vector<std::uint8_t> bytes;
};

// Writes seven bits a byte, highest group first, with the top bit set on all but the last byte.
// 480 splits into 3 and 0x60 and comes out as 0x83 0x60. Five groups are enough for 32 bits, and
// zero still gives one byte because the loop tests at its end.
void PutVarLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = value & 0x7F;
    value >>= 7;
  } while (value != 0);
  while (count > 1) out.push_back(groups[--count] | 0x80);
  out.push_back(groups[0]);
}

// Only the lowest `bytes` bytes are written, so the value has to fit them: 480 in two bytes is
// 0x01 0xE0.
void PutBig(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> Meta(std::uint8_t type, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> bytes = {0xFF, type};
  PutVarLength(bytes, static_cast<std::uint32_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

std::vector<std::uint8_t> TextMeta(const std::string& name) {
  return Meta(0x03, std::vector<std::uint8_t>(name.begin(), name.end()));
}

std::vector<std::uint8_t> Chunk(const std::vector<Event>& unsorted, int endTick) {
  std::vector<Event> events = unsorted;
  // The sort must be stable: events with equal tick and order, such as a part's controllers, keep
  // the order in which they were added.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
  });
  // Added after the sort, so it is last whatever its order value. No event may lie beyond endTick,
  // or the unsigned delta below would wrap to a huge number.
  events.push_back({endTick, 9, Meta(0x2F, {})});

  std::vector<std::uint8_t> body;
  int now = 0;
  for (const Event& event : events) {
    PutVarLength(body, static_cast<std::uint32_t>(event.tick - now));
    body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    now = event.tick;
  }
  std::vector<std::uint8_t> chunk = {'M', 'T', 'r', 'k'};
  // The length counts only the body, not the eight bytes of tag and length, so the body has to be
  // complete first.
  PutBig(chunk, static_cast<std::uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

std::vector<Event> TempoEvents(const Piece& piece) {
  // Microseconds per quarter note, rounded down: 144 beats a minute give 416666. The event has
  // three bytes for it, which hold any tempo from 4 beats a minute up.
  const auto micros = static_cast<std::uint32_t>(60'000'000 / piece.beatsPerMinute);
  const auto numerator = static_cast<std::uint8_t>(piece.beatsPerBar);
  return {
      {0, 0, TextMeta(piece.title)},
      {0, 0,
       Meta(0x51, {std::uint8_t(micros >> 16), std::uint8_t(micros >> 8), std::uint8_t(micros)})},
      {0, 0, Meta(0x58, {numerator, 2, 24, 8})},  // n/4 time, metronome every quarter
  };
}

// A key struck again before its previous note ends cuts that note short there: on one channel,
// one key sounds once at a time, and an early note-off would silence the new note instead.
std::vector<Note> WithoutOverlaps(std::vector<Note> notes) {
  // Sorting by key first makes the next stroke of the same key the direct neighbour, so one pass
  // over the pairs is enough.
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
    return std::tie(a.key, a.start) < std::tie(b.key, b.start);
  });
  for (std::size_t i = 0; i + 1 < notes.size(); ++i) {
    Note& note = notes[i];
    const Note& next = notes[i + 1];
    if (next.key == note.key && note.start + note.length > next.start) {
      // A note from 0 to 500 followed by the same key at 240 is cut to 240. Two notes with the
      // same key and start leave the first with length 0, which PartEvents rejects.
      note.length = next.start - note.start;
    }
  }
  return notes;
}

std::vector<Event> PartEvents(const Part& part, int endTick) {
  const auto channel = static_cast<std::uint8_t>(part.channel);
  const auto controller = [channel](std::uint8_t number, int value) {
    return Event{0, 1, {std::uint8_t(0xB0 | channel), number, std::uint8_t(value)}};
  };
  std::vector<Event> events = {
      {0, 0, TextMeta(part.name)},
      controller(121, 0),  // reset all controllers
      {0, 1, {std::uint8_t(0xC0 | channel), std::uint8_t(part.program)}},
      controller(7, part.volume),
      controller(10, part.pan),
      controller(91, part.reverb),
      controller(93, 0),
  };
  for (const Note& note : WithoutOverlaps(part.notes)) {
    // Tested after the overlaps are cut, so a note that was too long may pass once shortened.
    // Ending exactly on endTick is allowed: Chunk puts the end-of-track event after that note-off.
    if (note.start < 0 || note.length <= 0 || note.start + note.length > endTick) {
      throw std::invalid_argument(part.name + ": a note lies outside the piece");
    }
    const auto key = static_cast<std::uint8_t>(note.key);
    events.push_back(
        {note.start, 3, {std::uint8_t(0x90 | channel), key, std::uint8_t(note.velocity)}});
    events.push_back({note.start + note.length, 2, {std::uint8_t(0x80 | channel), key, 0}});
  }
  return events;
}

}  // namespace

std::vector<std::uint8_t> EncodeMidi(const Piece& piece) {
  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
  PutBig(file, 6, 4);
  PutBig(file, 1, 2);  // format 1: parallel tracks
  // One more than the parts, for the tempo track that goes first.
  PutBig(file, static_cast<std::uint32_t>(piece.parts.size() + 1), 2);
  PutBig(file, TicksPerBeat, 2);

  const int end = piece.EndTick();
  const std::vector<std::uint8_t> tempo = Chunk(TempoEvents(piece), end);
  file.insert(file.end(), tempo.begin(), tempo.end());
  for (const Part& part : piece.parts) {
    const std::vector<std::uint8_t> track = Chunk(PartEvents(part, end), end);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

void WriteMidi(const std::filesystem::path& path, const Piece& piece) {
  // Encoding comes before the file is opened, so a piece that is refused leaves an existing file
  // untouched.
  const std::vector<std::uint8_t> bytes = EncodeMidi(piece);
  std::ofstream stream(path, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends here, since writing to a stream that did not open leaves it in its
  // failed state.
  if (!stream) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kerovan::sounds
