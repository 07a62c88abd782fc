// Waveform players against the real mixer: what Play, a second Play and Stop leave in the output.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "DiskAudio.h"
#include "audio/MediaPlayer.h"

namespace kerovan::test {
namespace {

using audio::MediaPlayer;

// Each test plays tones through device_, lets RunLoop pass the time, and only then takes the
// output with Finish to measure in frames where sound begins and ends.
class WavePlayerTest : public DiskAudio {
 protected:
  // A player of a tone of this length that counts its notifications.
  void OpenTone(MediaPlayer& player, const std::string& name, int milliseconds) {
    WriteToneWav(folder_.Path() / name, 440, milliseconds);
    player.Open(folder_ / name);
    // The callback holds the fixture and the player by reference, so both must outlive any
    // notification. The player's address is also its key in the map.
    player.onNotify = [this, &player] { ++notes_[&player]; };
  }
  // A player that has not notified yet gets a fresh entry of 0 from operator[], which is also why
  // this method cannot be const.
  int Notes(const MediaPlayer& player) { return notes_[&player]; }

 private:
  std::map<const MediaPlayer*, int> notes_;
};

TEST_F(WavePlayerTest, CueSoundsFromTheNextBufferForItsWholeLengthAndReportsItsEnd) {
  MediaPlayer cue(device_);
  OpenTone(cue, "Cue.wav", 200);
  int notes = 0;
  std::thread::id notifiedOn;
  // This replaces the counter OpenTone installed, so Notes(cue) would stay at 0 in this test.
  cue.onNotify = [&] {
    ++notes;
    notifiedOn = std::this_thread::get_id();
  };
  RunLoop(100);  // the device runs silent first, so the cue's place in the output is its own
  const std::int64_t atPlay = FramesMixed();
  cue.Play();
  EXPECT_EQ(notes, 0);
  RunLoop(350);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(notifiedOn, std::this_thread::get_id()) << "not on the message loop's thread";
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0) << "nothing was heard";
  EXPECT_GE(start, atPlay - Buffer);
  EXPECT_LE(start - atPlay, Prompt) << "the cue waited for later buffers";
  // The span from first to last sound is the length heard: 190 to 210 ms passes.
  EXPECT_NEAR(FramesToMs(out.LastSound(Quiet) - start), 200, 10);
}

TEST_F(WavePlayerTest, SecondPlayWhileSoundingLetsItRunOn) {
  MediaPlayer cue(device_);
  OpenTone(cue, "Cue.wav", 300);
  cue.Play();
  RunLoop(120);
  cue.Play();  // a restart would make the tone last 420 ms and report an end at once
  // 120 + 400 ms outlasts even a restarted tone, which would end at 420 ms, so a restart would
  // show in full.
  RunLoop(400);
  EXPECT_EQ(Notes(cue), 1);
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0);
  EXPECT_NEAR(FramesToMs(out.LastSound(Quiet) - start), 300, 10);
}

TEST_F(WavePlayerTest, PlayAfterTheEndStartsAgainFromTheTop) {
  MediaPlayer cue(device_);
  OpenTone(cue, "Cue.wav", 100);
  cue.Play();
  RunLoop(250);
  // The search for the second tone begins here, past the first one, which is 100 ms long in a 250
  // ms run.
  const std::int64_t secondPlay = FramesMixed();
  cue.Play();
  RunLoop(250);
  EXPECT_EQ(Notes(cue), 2);
  const Capture out = Finish();

  const std::int64_t again = out.FirstSound(secondPlay, Quiet);
  ASSERT_GE(again, 0) << "the second Play was not heard";
  EXPECT_NEAR(FramesToMs(out.LastSound(Quiet) - again), 100, 10);
}

TEST_F(WavePlayerTest, StopSilencesAtOnceAndReportsTheEndThroughTheLoop) {
  MediaPlayer cue(device_);
  OpenTone(cue, "Cue.wav", 1000);
  cue.Play();
  RunLoop(100);
  const std::int64_t atStop = FramesMixed();
  cue.Stop();
  EXPECT_EQ(Notes(cue), 0) << "the end must come through the message loop, not inside Stop";
  RunLoop(200);
  EXPECT_EQ(Notes(cue), 1);
  const Capture out = Finish();

  // Without this, a player that never sounded could pass the check for silence after the stop.
  ASSERT_GE(out.FirstSound(0, Quiet), 0);
  EXPECT_LE(out.LastSound(Quiet), atStop + Prompt);
}

TEST_F(WavePlayerTest, StopOnOnePlayerLeavesTheOthersSounding) {
  MediaPlayer shot(device_);
  MediaPlayer stick(device_);
  OpenTone(shot, "Shot.wav", 500);
  OpenTone(stick, "Stick.wav", 500);
  shot.Play();
  stick.Play();
  RunLoop(100);
  shot.Stop();
  // Rewinding the stopped player must not report a second end: its count stays at 1.
  shot.Rewind();
  RunLoop(550);
  EXPECT_EQ(Notes(shot), 1);
  EXPECT_EQ(Notes(stick), 1);
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  EXPECT_NEAR(FramesToMs(out.LastSound(Quiet) - start), 500, 10);
  // The stick's tone must carry on without a gap of more than 2 ms where the shot's is cut off.
  EXPECT_LE(FramesToMs(out.LongestQuiet(start, out.LastSound(Quiet), Quiet)), 2);
}

}  // namespace
}  // namespace kerovan::test
