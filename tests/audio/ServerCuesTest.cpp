// The cues' own streams on a private PulseAudio server: what the server plays (heard on its null
// sink's monitor), the one report of each play's end, the stop, the hold and the volume. libpulse's
// allocations are leak-checked here with no suppression (SDL's driver is not in this process).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "PulseServer.h"
#include "audio/ServerCues.h"

namespace kerovan::testing {
namespace {

using namespace std::chrono_literals;
using audio::ServerCues;

constexpr int Rate = 44100;
constexpr double ToneLevel = 8000;

// A 441 Hz tone of `seconds`, 16-bit stereo.
std::vector<std::uint8_t> Tone(double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * Rate);
  std::vector<std::int16_t> samples(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto value = static_cast<std::int16_t>(ToneLevel * std::sin(2 * M_PI * 441.0 * i / Rate));
    samples[2 * i] = samples[2 * i + 1] = value;
  }
  std::vector<std::uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

// What the server plays for the next `milliseconds`, against the tone's level.
double Level(const PulseServer& server, int milliseconds) {
  return server.RecordLevel(milliseconds) / (ToneLevel / std::sqrt(2.0));
}

template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class CueStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PulseServer::Installed()) {
      GTEST_SKIP() << "pulseaudio and pulseaudio-utils are not installed (tools/install-deps.sh)";
    }
    server_.Start();
    cues_ = ServerCues::Connect(5s);
    ASSERT_NE(cues_, nullptr) << "no connection to the private server";
  }

  // Plays `sound` on `stream`, counting its ends.
  bool Play(ServerCues::Stream& stream, const std::vector<std::uint8_t>& sound) {
    return stream.Play(sound, [this] { ++ends_; });
  }

  PulseServer server_;
  std::unique_ptr<ServerCues> cues_;
  std::atomic<int> ends_ = 0;
};

TEST_F(CueStreams, APlayIsReportedEndedOnceWhenItsLastFrameHasBeenPlayed) {
  const std::vector<std::uint8_t> sound = Tone(1.0);
  const std::unique_ptr<ServerCues::Stream> stream = cues_->Open("tone", Rate, sound.size());
  ASSERT_NE(stream, nullptr);
  // An idle stream is not playing and has nothing to report.
  std::this_thread::sleep_for(300ms);
  EXPECT_FALSE(stream->Playing());
  EXPECT_EQ(ends_, 0);

  for (int play = 1; play <= 2; ++play) {
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(Play(*stream, sound));
    EXPECT_TRUE(stream->Playing());
    ASSERT_TRUE(WaitFor([&] { return ends_ == play; }, 5s)) << "play " << play;
    const auto took = std::chrono::steady_clock::now() - started;
    // The server reports the end once it has mixed the last frame, up to a sink period before it
    // is heard.
    EXPECT_GE(took, 700ms) << "the end was reported long before the sound could have been played";
    EXPECT_FALSE(stream->Playing());
  }
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(ends_, 2) << "an end was reported twice";
}

TEST_F(CueStreams, AStoppedPlayIsNeverReportedAndTheNextPlayStartsAtOnce) {
  const std::vector<std::uint8_t> sound = Tone(0.5);
  const std::unique_ptr<ServerCues::Stream> stream = cues_->Open("tone", Rate, sound.size());
  ASSERT_NE(stream, nullptr);
  ASSERT_TRUE(Play(*stream, sound));
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(stream->Stop());
  EXPECT_FALSE(stream->Playing());
  EXPECT_FALSE(stream->Stop()) << "a second stop found a sound playing";
  ASSERT_TRUE(Play(*stream, sound));
  EXPECT_TRUE(stream->Playing());
  ASSERT_TRUE(WaitFor([&] { return ends_ > 0; }, 5s));
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(ends_, 1) << "the stopped play was reported too";

  // Stopped and left: the server plays nothing more of it.
  ASSERT_TRUE(Play(*stream, Tone(4)));
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(stream->Stop());
  EXPECT_LT(Level(server_, 500), 0.01);
}

// One long tone, heard through every change: parec may take a second or two to start on a busy
// machine, and each recording begins whenever it does.
TEST_F(CueStreams, TheServerPlaysTheSoundAtTheGainGivenAndNothingWhileHeld) {
  const std::vector<std::uint8_t> sound = Tone(8);
  const std::unique_ptr<ServerCues::Stream> stream = cues_->Open("tone", Rate, sound.size());
  ASSERT_NE(stream, nullptr);
  const auto played = std::chrono::steady_clock::now();
  ASSERT_TRUE(Play(*stream, sound));
  EXPECT_NEAR(Level(server_, 400), 1.0, 0.05);

  cues_->SetGain(0.5);
  EXPECT_NEAR(Level(server_, 400), 0.5, 0.05);

  cues_->Hold(true);
  EXPECT_LT(Level(server_, 400), 0.01) << "a held stream was heard";
  std::this_thread::sleep_until(played + 8500ms);  // past the end it would have had
  EXPECT_EQ(ends_, 0) << "a held sound ran out";
  EXPECT_TRUE(stream->Playing());

  cues_->SetGain(0);
  cues_->Hold(false);
  EXPECT_LT(Level(server_, 400), 0.01) << "heard at no volume";
  cues_->SetGain(1);
  EXPECT_NEAR(Level(server_, 400), 1.0, 0.05);
}

}  // namespace
}  // namespace kerovan::testing
