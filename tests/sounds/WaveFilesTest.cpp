// The six generated cues: well-formed PCM files of the game's format, short, below full scale,
// free of clicks at their edges, and each moving in pitch the way its event asks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SoundFiles.h"

namespace kerovan::testing {
namespace {

double Dbfs(double amplitude) { return 20.0 * std::log10(amplitude / 32768.0); }

int Peak(const WaveFile& wave) {
  int peak = 0;
  for (std::int16_t s : wave.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Sign changes per second over a stretch of the first channel: a rough measure of pitch.
double CrossingRate(const WaveFile& wave, double from, double to) {
  const auto first = static_cast<std::size_t>(from * wave.sampleRate);
  const auto last = static_cast<std::size_t>(to * wave.sampleRate);
  int crossings = 0;
  for (std::size_t i = first + 1; i < last; ++i) {
    const std::int16_t a = wave.samples[(i - 1) * wave.channels];
    const std::int16_t b = wave.samples[i * wave.channels];
    if ((a < 0) != (b < 0)) ++crossings;
  }
  return crossings / (to - from);
}

class CueFileTest : public ::testing::TestWithParam<std::string> {
 protected:
  WaveFile wave_ = ReadWave(DataDir / GetParam());
};

TEST_P(CueFileTest, IsSixteenBitPcmAt44100Hz) {
  EXPECT_EQ(wave_.format, 1);
  EXPECT_TRUE(wave_.channels == 1 || wave_.channels == 2) << wave_.channels;
  EXPECT_EQ(wave_.sampleRate, 44100);
  EXPECT_EQ(wave_.bitsPerSample, 16);
}

TEST_P(CueFileTest, LastsAtMostOneAndAHalfSeconds) {
  EXPECT_GE(wave_.Seconds(), 0.03);
  EXPECT_LE(wave_.Seconds(), 1.5);
}

// The cues are mixed over the music, which peaks near -6 dBFS: a cue louder than that would clip
// the sum or drown the music; a cue far below it would not be heard.
TEST_P(CueFileTest, PeaksWellBelowFullScaleYetAudible) {
  const double peak = Dbfs(Peak(wave_));
  EXPECT_LE(peak, -6.0);
  EXPECT_GE(peak, -24.0);
}

// A cue that starts or stops away from zero clicks, at its start and again when it is cut off.
TEST_P(CueFileTest, StartsAndEndsAtSilence) {
  const int limit = Peak(wave_) / 50;
  for (int channel = 0; channel < wave_.channels; ++channel) {
    EXPECT_LE(std::abs(wave_.samples[channel]), limit);
    EXPECT_LE(std::abs(wave_.samples[wave_.samples.size() - wave_.channels + channel]), limit);
  }
}

INSTANTIATE_TEST_SUITE_P(Cues, CueFileTest, ::testing::ValuesIn(TableFiles(false)),
                         [](const auto& info) {
                           return info.param.substr(0, info.param.find('.'));
                         });

struct PitchCase {
  Cue cue;
  double earlyFrom, earlyTo, lateFrom, lateTo;  // seconds
  bool rises;
};

// The whoosh of a match rises; the shot, the failure phrase and the column's slide fall.
TEST(CueCharacterTest, PitchMovesTheWayTheEventAsks) {
  const PitchCase cases[] = {
      {Cue::HyuCue, 0.05, 0.20, 0.30, 0.45, true},
      {Cue::ShotCue, 0.00, 0.03, 0.06, 0.09, false},
      {Cue::FailureCue, 0.02, 0.18, 0.70, 1.00, false},
      {Cue::ShiftCue, 0.03, 0.12, 0.30, 0.40, false},
  };
  for (const PitchCase& c : cases) {
    const std::string_view file = CueFile(c.cue);
    const WaveFile wave = ReadWave(DataDir / file);
    const double early = CrossingRate(wave, c.earlyFrom, c.earlyTo);
    const double late = CrossingRate(wave, c.lateFrom, c.lateTo);
    if (c.rises) {
      EXPECT_GT(late, early * 1.5) << file;
    } else {
      EXPECT_LT(late, early / 1.2) << file;
    }
  }
}

TEST(WaveReaderTest, RejectsAHeaderWhoseSizeDisagreesWithTheFile) {
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("kerovan-cut-" + std::to_string(getpid()) + ".wav");
  std::filesystem::copy_file(DataDir / CueFile(Cue::ClickCue), copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(copy, std::filesystem::file_size(copy) - 2);
  EXPECT_THROW(ReadWave(copy), std::runtime_error);
  std::filesystem::remove(copy);
}

}  // namespace
}  // namespace kerovan::testing
