// Pause and volume on the real mixer: cues and music pause where they are and go on from there, a
// piece's pass ends when it really ends, a player started while paused sounds from the resume; the
// volume's steps and the mute reach the cues and the music, live or rendered; and both hold when
// the device is opened again, into which the players load themselves.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "DiskAudio.h"
#include "audio/MediaPlayer.h"

namespace kerovan::test {
namespace {

using audio::MediaPlayer;

class PauseAndVolumeTest : public DiskAudio {
 protected:
  // Opens the piece once and lets its rendering be made, so that the next player of it plays that.
  void RenderAhead(const std::string& piece) {
    MediaPlayer first(device_);
    first.Open(piece);
    ASSERT_TRUE(AwaitRenderings());
  }

  struct Positions {
    std::int64_t start, paused, resumed, ended;
  };
  std::vector<Positions> positions_;
  using Span = std::pair<std::int64_t, std::int64_t>;  // frames of the capture
};

TEST_F(PauseAndVolumeTest, PausedCueHoldsWhereItIsAndGoesOnFromThere) {
  MediaPlayer cue(device_);
  cue.Open(Tone("Cue.wav", 300));
  int notes = 0;
  cue.onNotify = [&] { ++notes; };
  cue.Play();
  RunLoop(100);
  pause_.Set(true);
  const std::int64_t paused = FramesMixed();
  RunLoop(400);
  EXPECT_EQ(notes, 0) << "a paused cue reported its end";
  const std::int64_t resumed = FramesMixed();
  pause_.Set(false);
  RunLoop(400);
  EXPECT_EQ(notes, 1);
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  const std::int64_t last = out.LastSound(Quiet);
  ASSERT_GE(start, 0);
  const std::int64_t hold = out.LongestQuiet(start, last, Quiet);
  EXPECT_NEAR(static_cast<double>(hold), static_cast<double>(resumed - paused), Prompt);
  EXPECT_NEAR(FramesToMs(last - start - hold), 300, 10) << "not the whole cue, once";
}

TEST_F(PauseAndVolumeTest, CueStartedWhilePausedSoundsFromTheResumeOrNotAtAllWhenStopped) {
  MediaPlayer cue(device_);
  MediaPlayer stopped(device_);
  cue.Open(Tone("Cue.wav", 200));
  stopped.Open(Tone("Stopped.wav", 200));
  int notes = 0;
  int stoppedNotes = 0;
  cue.onNotify = [&] { ++notes; };
  stopped.onNotify = [&] { ++stoppedNotes; };
  pause_.Set(true);
  cue.Play();
  stopped.Play();
  stopped.Stop();
  RunLoop(300);
  EXPECT_EQ(notes, 0);
  EXPECT_EQ(stoppedNotes, 1) << "a cue stopped before it sounded reports its end";
  const std::int64_t resumed = FramesMixed();
  pause_.Set(false);
  RunLoop(400);
  EXPECT_EQ(notes, 1);
  EXPECT_EQ(stoppedNotes, 1);
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, resumed - Buffer) << "the cue sounded while paused";
  EXPECT_LE(start - resumed, Prompt);
  EXPECT_NEAR(FramesToMs(out.LastSound(Quiet) - start), 200, 10) << "the stopped cue sounded too";
}

// Live or rendered: the pass's end moves on by the paused time, and nothing sounds meanwhile. Each
// piece is played before the cache has answered, so the one without a rendering plays live.
TEST_F(PauseAndVolumeTest, PausedPieceHoldsItsPassAndEndsItWhenItReallyEnds) {
  using Clock = std::chrono::steady_clock;
  const std::string live = Chord("Live.mid", 600);
  const std::string rendered = Chord("Rendered.mid", 600);
  RenderAhead(rendered);
  // The game times a pass on the steady clock, so its end (when its notification is posted) is held
  // against the moments the sound was made, on that clock: the disk driver makes frames faster or
  // slower than they play, and a busy machine keeps the test's loop waiting.
  struct Moments {
    Clock::time_point paused, resumed, ended;
  };
  std::vector<Moments> moments;
  for (const std::string& piece : {live, rendered}) {
    SCOPED_TRACE(piece);
    MediaPlayer music(device_);
    music.Open(piece);
    std::vector<std::int64_t> notes;
    Moments at;
    music.onNotify = [&] {
      notes.push_back(FramesMixed());
      at.ended = NotePostedAt();
    };
    const std::int64_t start = FramesMixed();
    music.Play();  // sounds once the cache has answered; the pass is timed from there
    ASSERT_TRUE(RunLoopUntilHeard(start, 10'000)) << "not heard";
    RunLoop(200);
    const std::int64_t paused = FramesMixed();
    at.paused = Clock::now();
    pause_.Set(true);
    RunLoop(500);
    EXPECT_TRUE(notes.empty()) << "a pass ended while paused";
    const std::int64_t resumed = FramesMixed();
    at.resumed = Clock::now();
    pause_.Set(false);
    RunLoop(700);
    ASSERT_EQ(notes.size(), 1u);
    positions_.push_back({start, paused, resumed, notes[0]});
    moments.push_back(at);
    music.Stop();
    RunLoop(100);
  }
  const Capture out = Finish();
  for (std::size_t piece = 0; piece < positions_.size(); ++piece) {
    const Positions& at = positions_[piece];
    const Moments& when = moments[piece];
    const std::int64_t heard = out.FirstSound(at.start, Quiet);
    ASSERT_GE(heard, at.start) << "not heard";
    const double heardFor = std::chrono::duration<double, std::milli>(when.ended - MixedAt(heard) -
                                                                      (when.resumed - when.paused))
                                .count();
    std::printf("heard %.1f ms after Play; the pass ended after %.1f ms of sound\n",
                FramesToMs(heard - at.start), heardFor);
    EXPECT_NEAR(heardFor, 600, 40);
    EXPECT_GT(out.Peak(heard, at.paused), Quiet) << "not heard before the pause";
    EXPECT_LE(out.Peak(at.paused + Prompt, at.resumed), Quiet) << "heard while paused";
    EXPECT_GT(out.Peak(at.resumed + Prompt, at.resumed + 2 * Prompt), Quiet) << "not resumed";
  }
}

TEST_F(PauseAndVolumeTest, VolumeStepsAndMuteReachCuesAndMusicLiveOrRendered) {
  const std::string rendered = Chord("Rendered.mid", 5000);
  RenderAhead(rendered);
  MediaPlayer cue(device_), live(device_), fromRendering(device_);
  cue.Open(Tone("Cue.wav", 2000));
  fromRendering.Open(rendered);
  // Each setting between two stretches at full volume, its loudness against theirs.
  const struct {
    int level;
    bool muted;
    double loudness;  // of the full volume's
  } settings[] = {{5, false, 0.5}, {1, false, 0.1}, {0, false, 0}, {10, true, 0}, {7, false, 0.7}};
  const auto measure = [&](MediaPlayer& player, int settleMs) {
    const std::int64_t played = FramesMixed();
    player.Play();
    EXPECT_TRUE(RunLoopUntilHeard(played, 10'000)) << "not heard";
    RunLoop(settleMs);
    std::vector<Span> spans;
    const auto span = [&](int level, bool muted) {
      device_.SetVolume(level);
      device_.SetMuted(muted);
      const std::int64_t from = FramesMixed() + Prompt;
      RunLoop(150);
      spans.push_back({from, FramesMixed()});
    };
    span(10, false);
    for (const auto& setting : settings) {
      span(setting.level, setting.muted);
      span(10, false);
    }
    player.Stop();
    RunLoop(50);
    return spans;
  };
  std::vector<Span> spans[3];
  spans[0] = measure(cue, 0);
  live.Open(Chord("Live.mid", 5000));  // played before its rendering can be there: live
  spans[1] = measure(live, 500);
  spans[2] = measure(fromRendering, 500);
  const Capture out = Finish();
  for (std::size_t player = 0; player < std::size(spans); ++player) {
    SCOPED_TRACE(player == 0 ? "cue" : player == 1 ? "live music" : "rendered music");
    const auto rms = [&](std::size_t i) {
      return out.Rms(spans[player][i].first, spans[player][i].second);
    };
    ASSERT_GT(rms(0), 500) << "not heard";
    for (std::size_t i = 0; i < std::size(settings); ++i) {
      SCOPED_TRACE(i);
      const double full = (rms(2 * i) + rms(2 * i + 2)) / 2;
      // The cue is a steady tone; the chord's two notes beat, so its loudness wavers a little.
      const double wavers = player == 0 ? 0.03 : 0.12;
      EXPECT_NEAR(rms(2 * i + 1) / full, settings[i].loudness,
                  0.01 + wavers * settings[i].loudness);
    }
  }
}

TEST_F(PauseAndVolumeTest, ReopenedDeviceTakesThePlayersTheirSoundsAndTheVolume) {
  MediaPlayer cue(device_), music(device_);
  cue.Open(Tone("Cue.wav", 200));
  music.Open(Chord("Music.mid", 400));
  bool looping = true;
  music.onNotify = [&] {
    if (looping) music.Play();
  };
  device_.SetVolume(5);
  music.Play();
  RunLoop(300);
  Reopen();
  // The new mixer looks at the cache for the piece again before it sounds; a busy machine slows it.
  ASSERT_TRUE(RunLoopUntilHeard(0, 10'000)) << "the piece did not sound again in the new mixer";
  RunLoop(400);
  looping = false;
  music.Stop();
  RunLoop(100);
  cue.Play();
  RunLoop(300);
  const Capture out = Finish();

  // The new mixer's frames are not counted from its start, so the cue is found from its end.
  const std::int64_t cueEnd = out.LastSound(Quiet);
  const std::int64_t cueStart = cueEnd - MsToFrames(200);
  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0);
  EXPECT_LT(start, cueStart - MsToFrames(100)) << "the piece did not sound again in the new mixer";
  EXPECT_GE(out.LongestQuiet(start, cueEnd, Quiet), MsToFrames(80)) << "no stop before the cue";
  EXPECT_NEAR(out.Peak(cueStart + MsToFrames(20), cueEnd), 0.25 * 32767 * 64 / 128,
              0.25 * 32767 * 0.03)
      << "the volume was not kept";
}

}  // namespace
}  // namespace kerovan::test
