// The playing time read from a Standard MIDI File: tempo map, division, running status, tracks of
// different lengths, and the faults that make a file unreadable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "audio/MidiLength.h"

namespace kerovan::test {
namespace {

using audio::MidiFormatError;
using audio::MidiLength;

std::vector<std::uint8_t> WithDivision(std::vector<std::uint8_t> file, std::uint16_t division) {
  // Bytes 12 and 13 end the MThd chunk and hold the division, high byte first. The file must have
  // its whole header of 14 bytes; it is a copy, so the caller's bytes stay as they were.
  file[12] = static_cast<std::uint8_t>(division >> 8);
  file[13] = static_cast<std::uint8_t>(division);
  return file;
}

// The first argument of each event is its delta time in ticks. By default 960 ticks are two
// quarters, so 1 s. In the two-track case the second track ends at tick 288, three quarters of 96
// ticks; the first track's tempo of 1 s a quarter holds for it too, which gives 3 s. The SMPTE
// case counts 25 x 40 = 1000 ticks a second whatever the tempo, so 2000 ticks last 2 s.
TEST(MidiLengthTest, LengthFollowsTheTempoMapToTheLastTrackEnd) {
  // 480 ticks a quarter; the default tempo is 500000 microseconds a quarter.
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    std::int64_t micros;
  } cases[] = {
      {"default tempo", SmfBytes(480, {{Note(0, true, 60), Note(960, false, 60), EndOfTrack(0)}}),
       1'000'000},
      {"end marker after the last note",
       SmfBytes(480, {{Note(0, true, 60), Note(480, false, 60), EndOfTrack(480)}}), 1'000'000},
      {"tempo change halfway",  // one quarter at 0.5 s, then two at 0.25 s
       SmfBytes(480, {{Tempo(0, 500'000), Note(0, true, 60), Tempo(480, 250'000),
                       Note(960, false, 60), EndOfTrack(0)}}),
       1'000'000},
      {"tempo in the first track, notes in a longer second one",
       SmfBytes(96, {{Tempo(0, 1'000'000), EndOfTrack(0)},
                     {Note(0, true, 60), Note(192, false, 60), EndOfTrack(96)}}),
       3'000'000},
      {"running status and a program change",
       SmfBytes(480, {{{0, {0xC0, 19}},
                       {0, {0x90, 60, 100}},
                       {0, {64, 100}},
                       {480, {60, 0}},
                       {0, {64, 0}},
                       EndOfTrack(0)}}),
       500'000},
      {"system exclusive and text events are skipped",
       SmfBytes(480, {{{0, {0xF0, 0x03, 0x7E, 0x09, 0xF7}},
                       {0, {0xFF, 0x01, 0x02, 'h', 'i'}},
                       EndOfTrack(1440)}}),
       1'500'000},
      {"a track without its end marker ends at its last event",
       SmfBytes(480, {{Note(0, true, 60), Note(480, false, 60)}}), 500'000},
      {"SMPTE division, 25 frames of 40 ticks",
       WithDivision(SmfBytes(480, {{EndOfTrack(2000)}}), 0xE728), 2'000'000},
  };
  for (const auto& [name, file, micros] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(MidiLength(file).count(), micros);
  }
}

// A track of `count` text events, each the longest delta time after the one before.
MidiTrack LongestWaits(int count) {
  MidiTrack track;
  // 0x0FFFFFFF is the largest value that a delta time's four bytes of seven bits can hold. The
  // text is empty, so only the waiting counts.
  for (int i = 0; i < count; ++i) track.push_back({0x0FFFFFFF, {0xFF, 0x01, 0x00}});
  return track;
}

TEST(MidiLengthTest, UnreadableFilesSayWhatIsWrong) {
  const std::vector<std::uint8_t> whole =
      SmfBytes(480, {{Note(0, true, 60), Note(480, false, 60), EndOfTrack(0)}});
  // Ticks that overflow 64 bits of microseconds at the slowest tempo and one tick a quarter.
  MidiTrack slowest = LongestWaits(3000);
  // At the front with no delay, so every wait runs at this tempo: 3000 x 268435455 ticks x
  // 16777215 microseconds is about 1.35e19, above the 9.2e18 of a signed 64-bit number.
  slowest.insert(slowest.begin(), Tempo(0, 0xFFFFFF));
  const struct {
    const char* name;
    std::vector<std::uint8_t> file;
    // Part of the expected message; the words around it may change. The two-part case needs the
    // sum checked: 2000000 ticks at 480 a quarter last about 69905 s, under the day's 86400 s, but
    // both parts together last about 139810 s.
    const char* says;
  } cases[] = {
      {"empty", {}, "ends early"},
      {"wave file", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "no MThd header"},
      {"cut inside a track", {whole.begin(), whole.end() - 5}, "ends early"},
      {"zero division", WithDivision(whole, 0), "division of zero"},
      {"data byte with no status before it", SmfBytes(480, {{{0, {60, 100}}, EndOfTrack(0)}}),
       "without a status byte"},
      {"a day and more at the slowest tempo", SmfBytes(1, {slowest}), "longer than a day"},
      {"a day and more at 24 frames of one tick",
       WithDivision(SmfBytes(480, {LongestWaits(40000)}), 0xE801), "longer than a day"},
      {"a day and more in two parts of less than a day",
       SmfBytes(480, {{Tempo(0, 0xFFFFFF), Tempo(2'000'000, 0xFFFFFF), EndOfTrack(2'000'000)}}),
       "longer than a day"},
  };
  for (const auto& [name, file, says] : cases) {
    SCOPED_TRACE(name);
    try {
      MidiLength(file);
      // Reached only when nothing was thrown. It records the failure and the loop goes on to the
      // next case; an exception of another type would leave the loop and fail the test.
      ADD_FAILURE() << "read without complaint";
    } catch (const MidiFormatError& error) {
      EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace kerovan::test
