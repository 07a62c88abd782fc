// The two generated pieces: Standard MIDI Files that set their own tempo and instruments, play for
// 30 to 90 seconds, end exactly on a bar line with every note released, and leave nothing long
// ringing across the loop point.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "SoundFiles.h"

namespace kerovan::testing {
namespace {

constexpr int DrumChannel = 9;

bool IsMeta(const MidiEvent& event, int type) {
  return event.status == 0xFF && event.data[0] == type;
}

const MidiEvent* FindMeta(const MidiFile& file, int type) {
  for (const auto& track : file.tracks) {
    for (const MidiEvent& event : track) {
      if (IsMeta(event, type)) return &event;
    }
  }
  return nullptr;
}

std::int64_t EndTick(const MidiFile& file) { return file.tracks.front().back().tick; }

int BeatsPerMinute(const MidiFile& file) {
  const MidiEvent* tempo = FindMeta(file, 0x51);
  const int micros = (tempo->data[1] << 16) | (tempo->data[2] << 8) | tempo->data[3];
  return 60'000'000 / micros;
}

class MusicFileTest : public ::testing::TestWithParam<std::string> {
 protected:
  MidiFile midi_ = ReadMidi(DataDir / GetParam());
};

TEST_P(MusicFileTest, IsAFormatOneFileWithTempoAndMetreAtTheStart) {
  EXPECT_EQ(midi_.format, 1);
  EXPECT_GE(midi_.tracks.size(), 2u);
  EXPECT_GT(midi_.ticksPerBeat, 0);
  const MidiEvent* tempo = FindMeta(midi_, 0x51);
  const MidiEvent* metre = FindMeta(midi_, 0x58);
  ASSERT_NE(tempo, nullptr);
  ASSERT_NE(metre, nullptr);
  EXPECT_EQ(tempo->tick, 0);
  EXPECT_EQ(metre->tick, 0);
}

TEST_P(MusicFileTest, PlaysForThirtyToNinetySeconds) {
  const double seconds = MidiSeconds(midi_);
  EXPECT_GE(seconds, 30.0);
  EXPECT_LE(seconds, 90.0);
}

// A player loops on the file's length, which is the latest end of track: every track must end at
// the same tick, and that tick must be a bar line, or the loop stumbles.
TEST_P(MusicFileTest, EveryTrackEndsOnTheSameBarLine) {
  const MidiEvent* metre = FindMeta(midi_, 0x58);
  ASSERT_NE(metre, nullptr);
  const int beatsPerBar = metre->data[1];
  const int beatUnit = 1 << metre->data[2];
  const std::int64_t bar =
      static_cast<std::int64_t>(midi_.ticksPerBeat) * 4 / beatUnit * beatsPerBar;
  const std::int64_t end = EndTick(midi_);
  EXPECT_EQ(end % bar, 0) << "ends " << end % bar << " ticks into a bar";
  for (const auto& track : midi_.tracks) EXPECT_EQ(track.back().tick, end);
}

TEST_P(MusicFileTest, ReleasesEveryNoteByTheEnd) {
  std::vector<SoundingNote> notes;
  ASSERT_NO_THROW(notes = PairNotes(midi_));
  ASSERT_FALSE(notes.empty());
  for (const SoundingNote& note : notes) {
    EXPECT_LT(note.start, note.end);
    EXPECT_LE(note.end, EndTick(midi_));
  }
}

// Held notes (longer than a beat) let go at least half a beat before the loop point, so their
// release has died away when the piece starts again.
TEST_P(MusicFileTest, NoLongNoteRingsIntoTheLoopPoint) {
  const std::int64_t beat = midi_.ticksPerBeat;
  for (const SoundingNote& note : PairNotes(midi_)) {
    if (note.end - note.start > beat) {
      EXPECT_LE(note.end, EndTick(midi_) - beat / 2)
          << "channel " << note.channel << " key " << note.key;
    }
  }
}

// General MIDI players start on a piano: every melodic channel names its instrument before its
// first note, and again at every pass, since the program change sits at the start.
TEST_P(MusicFileTest, EveryMelodicChannelSetsItsProgramAtTheStart) {
  std::set<int> programmed;
  std::set<int> playing;
  for (const auto& track : midi_.tracks) {
    for (const MidiEvent& event : track) {
      const int channel = event.status & 0x0F;
      if ((event.status & 0xF0) == 0xC0 && event.tick == 0) programmed.insert(channel);
      if ((event.status & 0xF0) == 0x90 && channel != DrumChannel) {
        EXPECT_TRUE(programmed.contains(channel)) << "channel " << channel << " plays unset";
        playing.insert(channel);
      }
    }
  }
  EXPECT_GE(playing.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Music, MusicFileTest, ::testing::ValuesIn(TableFiles(true)),
                         [](const auto& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

// The title music is calm, the game music lively.
TEST(MusicFilesTest, TheTitleMusicIsCalmerThanTheGameMusic) {
  const MidiFile title = ReadMidi(DataDir / CueFile(Cue::TitleMusic));
  const MidiFile game = ReadMidi(DataDir / CueFile(Cue::GameMusic));
  EXPECT_LT(BeatsPerMinute(title), BeatsPerMinute(game));
  const double titleRate = PairNotes(title).size() / MidiSeconds(title);
  const double gameRate = PairNotes(game).size() / MidiSeconds(game);
  EXPECT_LT(titleRate, gameRate);
}

}  // namespace
}  // namespace kerovan::testing
