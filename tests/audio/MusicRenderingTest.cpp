// Rendering a MIDI piece ahead: the tail folded over the loop's start, the loop's length at the
// rate asked for, and the cases that give no rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "SoundFixtures.h"
#include "audio/AudioDevice.h"
#include "audio/MusicRendering.h"

namespace kerovan::test {
namespace {

using audio::FoldIntoLoop;
using audio::LoopFrames;
using audio::RenderMidi;

TEST(FoldIntoLoopTest, EverythingPastTheLoopIsAddedOverItsStart) {
  constexpr float Half = 16384.0f / 32767.0f;
  const struct {
    const char* name;
    std::vector<float> stereo;
    std::int64_t loopFrames;
    std::vector<std::int16_t> expected;
  } cases[] = {
      {"shorter than the loop: padded with silence", {Half, -Half}, 2, {16384, -16384, 0, 0}},
      {"a tail shorter than the loop adds onto its first frames",
       {0.25f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, -0.25f},
       3,
       {16384, 8192, 0, 0, 0, 0}},
      {"a tail longer than the loop wraps round again",
       {0.125f, 0.125f, 0.0f, 0.0f, 0.125f, 0.125f, 0.0f, 0.0f, 0.125f, 0.125f},
       2,
       {12288, 12288, 0, 0}},
      {"sums beyond full scale clip", {0.75f, -0.75f, 0.75f, -0.75f}, 1, {32767, -32768}},
      {"a loop of no frames is empty", {0.5f, 0.5f}, 0, {}},
  };
  for (const auto& [name, stereo, loopFrames, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FoldIntoLoop(stereo, loopFrames), expected);
  }
}

TEST(LoopFramesTest, PieceLengthToTheNearestFrame) {
  EXPECT_EQ(LoopFrames(53'333'333, 44100), 2'352'000);  // 2351999.985
  EXPECT_EQ(LoopFrames(500'000, 48000), 24'000);
  EXPECT_EQ(LoopFrames(11, 44100), 0);  // 0.485 of a frame
  EXPECT_EQ(LoopFrames(12, 44100), 1);  // 0.529 of a frame
}

class RenderMidiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    soundFont_ = audio::FindSoundFont();
    if (soundFont_.empty()) GTEST_SKIP() << "no General MIDI soundfont installed";
  }

  static int PeakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
      peak = std::max(peak, std::abs(int{samples[i]}));
    }
    return peak;
  }

  std::string soundFont_;
  std::atomic<bool> going_{false};
};

TEST_F(RenderMidiTest, LoopLastsThePieceAtTheRateAskedFor) {
  const std::vector<std::uint8_t> piece = HeldChordBytes(300);
  for (int rate : {44100, 48000, 22050}) {
    SCOPED_TRACE(rate);
    const std::int64_t frames = LoopFrames(300'000, rate);
    const auto rendering = RenderMidi(piece, soundFont_, rate, frames, going_);
    ASSERT_TRUE(rendering);
    EXPECT_EQ(rendering->rate, rate);
    EXPECT_EQ(rendering->Frames(), frames);
    EXPECT_GT(PeakOf(rendering->samples, 0, rendering->samples.size()), 1000) << "silent";
  }
}

// A piano note struck in the second half of the piece and let go just before its end rings on past
// the loop point: that ring is heard at the start of the loop, where the piece itself is silent.
TEST_F(RenderMidiTest, WhatRingsPastTheLoopPointSoundsOverTheLoopsStart) {
  const MidiTrack track = {{0, {0xC0, 0}},  // acoustic grand piano: a long ring after the key
                           Note(480, true, 60),
                           Note(420, false, 60),
                           EndOfTrack(60)};
  const std::vector<std::uint8_t> piece = SmfBytes(480, {track});  // 1 s, the note at 0.5 s
  const std::int64_t frames = LoopFrames(1'000'000, 44100);
  const auto rendering = RenderMidi(piece, soundFont_, 44100, frames, going_);
  ASSERT_TRUE(rendering);
  ASSERT_EQ(rendering->Frames(), frames);
  const int atStart = PeakOf(rendering->samples, 0, 2 * 2205);  // the first 50 ms
  const int struck = PeakOf(rendering->samples, 2 * 22050, 2 * 26460);
  std::printf("peak in the first 50 ms %d, where the note is struck %d\n", atStart, struck);
  EXPECT_GT(atStart, 100) << "the ring past the loop point is missing from the start";
  EXPECT_LT(atStart, struck);
}

TEST_F(RenderMidiTest, NothingWhenTheRenderingCannotBeMade) {
  std::atomic<bool> cancelled{true};
  const std::vector<std::uint8_t> piece = HeldChordBytes(300);
  EXPECT_FALSE(RenderMidi(piece, soundFont_, 44100, 13230, cancelled)) << "cancelled";
  EXPECT_FALSE(RenderMidi(piece, "/no/such/font.sf2", 44100, 13230, going_)) << "no soundfont";
}

}  // namespace
}  // namespace kerovan::test
