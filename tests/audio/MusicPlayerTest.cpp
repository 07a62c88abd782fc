// MIDI players against the real mixer: loops without a gap, the end of a pass that is not played
// again, two players sharing the one music stream without disturbing each other, and a piece
// without a soundfont, silent but timed.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "DiskAudio.h"
#include "audio/MediaPlayer.h"

namespace kerovan::test {
namespace {

using audio::MediaPlayer;

class MusicPlayerTest : public DiskAudio {
 protected:
  using DiskAudio::DiskAudio;
  // Opens a held chord of this length, ready to start at once; each notification is counted, at
  // the frame it arrived.
  void OpenPiece(MediaPlayer& player, const std::string& name, int milliseconds,
                 std::vector<std::int64_t>& notes) {
    WriteHeldChord(folder_.Path() / name, milliseconds);
    player.Open(folder_ / name);
    player.onNotify = [&notes] { notes.push_back(FramesMixed()); };
    AwaitLookups();
  }
};

TEST_F(MusicPlayerTest, PiecePlayedAgainFromEachNotificationLoopsWithoutAGap) {
  MediaPlayer music(device_);
  std::vector<std::int64_t> notes;
  OpenPiece(music, "Music.mid", 500, notes);
  music.onNotify = [&] {
    notes.push_back(FramesMixed());
    music.Play();
  };
  music.Play();
  RunLoop(1650);
  const std::int64_t loopEnd = FramesMixed();
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0) << "the music was not heard";
  const double gap = FramesToMs(out.LongestQuiet(start, loopEnd, Quiet));
  std::printf("longest gap while looping: %.1f ms; passes ended at", gap);
  for (std::int64_t at : notes) std::printf(" %.0f", FramesToMs(at - start));
  std::printf(" ms of output\n");
  EXPECT_LE(gap, 50);
  EXPECT_EQ(notes.size(), 3u);
}

TEST_F(MusicPlayerTest, PassNotPlayedAgainEndsWithItsPiece) {
  MediaPlayer music(device_);
  std::vector<std::int64_t> notes;
  OpenPiece(music, "Music.mid", 400, notes);
  music.Play();
  RunLoop(1200);
  EXPECT_EQ(notes.size(), 1u);
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0);
  std::printf("heard for %.0f ms\n", FramesToMs(out.LastSound(Quiet) - start));
  // The stream has begun the next pass by the time the notification is handled; the rest of it is
  // cut.
  EXPECT_LT(FramesToMs(out.LastSound(Quiet) - start), 400 + 150) << "the next pass went on";
}

TEST_F(MusicPlayerTest, StoppingAndRewindingTheIdlePieceLeavesTheSoundingOneAlone) {
  MediaPlayer game(device_);
  MediaPlayer title(device_);
  std::vector<std::int64_t> gameNotes;
  std::vector<std::int64_t> titleNotes;
  OpenPiece(game, "Sound.mid", 1500, gameNotes);
  OpenPiece(title, "Music.mid", 1500, titleNotes);
  title.Play();
  for (int frame = 0; frame < 40; ++frame) {  // what every frame of the title screen does
    game.Stop();
    game.Rewind();
    RunLoop(16);
  }
  const std::int64_t loopEnd = FramesMixed();
  EXPECT_TRUE(gameNotes.empty());
  EXPECT_TRUE(titleNotes.empty());
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0);
  EXPECT_LE(FramesToMs(out.LongestQuiet(start, loopEnd, Quiet)), 5);
}

TEST_F(MusicPlayerTest, StartCommandSwitchesPiecesAndReportsTheStoppedOneAfterwards) {
  MediaPlayer game(device_);
  MediaPlayer title(device_);
  std::vector<std::int64_t> gameNotes;
  std::vector<std::int64_t> titleNotes;
  OpenPiece(game, "Sound.mid", 1500, gameNotes);
  OpenPiece(title, "Music.mid", 1500, titleNotes);
  title.Play();
  RunLoop(300);
  title.Stop();
  title.Rewind();
  game.Play();
  EXPECT_TRUE(titleNotes.empty()) << "the end must come through the message loop";
  RunLoop(300);
  const std::int64_t loopEnd = FramesMixed();
  EXPECT_EQ(titleNotes.size(), 1u);
  EXPECT_TRUE(gameNotes.empty());
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0);
  EXPECT_LE(FramesToMs(out.LongestQuiet(start, loopEnd, Quiet)), 50);
}

// The settings name a soundfont that cannot be read: the device says once where it looked, and
// the pieces play on silently, their passes ending when they would have sounded to their end.
class NoSoundFontTest : public MusicPlayerTest {
 protected:
  NoSoundFontTest() : MusicPlayerTest("cache", {"/nowhere/kerovan-test/GM.sf2"}) {}
};

TEST_F(NoSoundFontTest, PiecesAreSilentButTheirPassesEndOnTimeAndTheLackIsSaidOnce) {
  MediaPlayer title(device_);
  MediaPlayer game(device_);
  std::vector<std::int64_t> titleNotes;
  std::vector<std::int64_t> gameNotes;
  OpenPiece(title, "Music.mid", 400, titleNotes);
  OpenPiece(game, "Sound.mid", 400, gameNotes);
  const std::int64_t start = FramesMixed();
  title.Play();
  RunLoop(600);
  game.Play();
  RunLoop(600);
  const Capture out = Finish();

  ASSERT_EQ(titleNotes.size(), 1u);
  EXPECT_NEAR(FramesToMs(titleNotes[0] - start), 400, 150) << "the silent pass was not timed";
  EXPECT_EQ(gameNotes.size(), 1u);
  EXPECT_LT(out.FirstSound(0, Quiet), 0) << "heard without a soundfont";
  ASSERT_EQ(said_.size(), 1u);
  EXPECT_NE(said_[0].find("/nowhere/kerovan-test/GM.sf2"), std::string::npos) << said_[0];
}

}  // namespace
}  // namespace kerovan::test
