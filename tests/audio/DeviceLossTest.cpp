// The audio device lost and found again, on the real mixer (SDL's disk driver, its loss reported as
// SDL reports it): the game goes silent and says so once while the music's passes go on being
// timed; a try that finds no device changes nothing and says nothing; the device that opens takes
// the players, the volume and the music that should be sounding, with one line. The device's retry
// timer, which the program's loop runs, makes a try every two seconds while it is missing, also
// after a start without any device; with a driver that never reports a loss it also watches that
// the mixer is still asked for sound.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "DiskAudio.h"
#include "audio/MediaPlayer.h"

namespace kerovan::test {
namespace {

using namespace std::chrono_literals;
using audio::MediaPlayer;

// What SDL posts when the open output device goes away.
void ReportRemoval() {
  SDL_Event event{};
  event.type = SDL_AUDIODEVICEREMOVED;
  event.adevice.which = 2;
  SDL_PushEvent(&event);
}

// The mixer's device: the one output SDL plays on (the mixer keeps its id to itself).
SDL_AudioDeviceID MixerDeviceId() {
  for (SDL_AudioDeviceID id = 1; id < 16; ++id) {
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  }
  return 0;
}

std::size_t Lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A held chord that loops from its own notification while `looping` holds; its passes are counted.
struct LoopingPiece {
  MediaPlayer player;
  int passes = 0;
  bool looping = true;

  LoopingPiece(audio::AudioDevice& device, const std::string& path) : player(device) {
    player.Open(path);
    player.onNotify = [this] {
      ++passes;
      if (looping) player.Play();
    };
  }
};

using DeviceLossTest = DiskAudio;

TEST_F(DeviceLossTest, LostDeviceGoesSilentAndTheOneFoundTakesThePlayersTheVolumeAndTheMusic) {
  MediaPlayer cue(device_);
  cue.Open(Tone("Cue.wav", 200));
  LoopingPiece music(device_, Chord("Music.mid", 400));
  ASSERT_TRUE(AwaitRenderings());
  device_.SetVolume(5);
  music.player.Play();
  RunLoop(300);

  testing::internal::CaptureStderr();
  ReportRemoval();
  ReportRemoval();  // one removal reported twice: one loss
  RunLoop(100);
  EXPECT_TRUE(device_.Missing());
  const int passesBefore = music.passes;
  cue.Play();  // silent
  RunLoop(1000);
  EXPECT_GE(music.passes - passesBefore, 2) << "the music's passes stopped while silent";
  ASSERT_TRUE(ReopenLost());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(said), 2u) << said;
  EXPECT_NE(said.find("the audio device was lost"), std::string::npos) << said;
  EXPECT_NE(said.find("the audio device is back (disk)"), std::string::npos) << said;
  EXPECT_FALSE(device_.Missing());

  RunLoop(400);
  music.looping = false;
  music.player.Stop();
  RunLoop(100);
  cue.Play();
  RunLoop(300);
  const Capture out = Finish();

  // The new device's capture: the piece from its first buffers, then the cue at the volume set.
  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0) << "nothing was heard from the device found";
  EXPECT_LE(start, Prompt) << "the music did not sound again at once";
  const std::int64_t cueEnd = out.LastSound(Quiet);
  EXPECT_GE(out.LongestQuiet(start, cueEnd, Quiet), MsToFrames(80)) << "no stop before the cue";
  EXPECT_NEAR(out.Peak(cueEnd - MsToFrames(180), cueEnd), 0.25 * 32767 * 64 / 128,
              0.25 * 32767 * 0.03)
      << "the volume was not kept";
}

// SDL_AUDIODRIVER names the only driver SDL tries: one that does not exist is a machine without a
// device, the disk driver one where a device has come.
class DeviceFoundLater : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }
  void TearDown() override {
    device_.Close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  void DeviceArrives() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder_ / "capture.raw").c_str(), 1);
  }

  TempFolder folder_;
  platform::Pause pause_;
  audio::AudioDevice device_{TestAudio(folder_), pause_};
};

TEST_F(DeviceFoundLater, TriesWithoutADeviceSayNothingAndTheFirstDeviceTakesTheMusic) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(device_.Open());
  EXPECT_TRUE(device_.Missing());
  WriteHeldChord(folder_.Path() / "Music.mid", 300);
  LoopingPiece music(device_, folder_ / "Music.mid");
  music.player.Play();
  RunLoop(device_, 700);
  EXPECT_GE(music.passes, 2) << "the music's passes are not timed without a device";
  for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(device_.Reopen());
  EXPECT_TRUE(device_.Missing());
  DeviceArrives();
  EXPECT_TRUE(device_.Reopen());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(said), 2u) << said;
  EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
  EXPECT_NE(said.find("the audio device is back (disk)"), std::string::npos) << said;
  RunLoop(device_, 700);
  device_.Close();

  const Capture out(folder_.Path() / "capture.raw");
  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0) << "the music that should be sounding was not heard";
  EXPECT_LE(FramesToMs(out.LongestQuiet(start, out.Frames() - MsToFrames(100), Quiet)), 50)
      << "the music did not loop on";
}

// The retry timer as the program's loop runs it: on from the failed start, due two seconds later
// and every two seconds while nothing is found, off once a device opens, on again after a loss.
TEST_F(DeviceFoundLater, RetryTimerRunsEveryTwoSecondsWhileTheDeviceIsMissing) {
  platform::Timer& retry = device_.RetryTimer();
  EXPECT_FALSE(retry.Enabled()) << "on before the device was asked for";
  const platform::Clock::time_point before = platform::Clock::now();
  EXPECT_FALSE(device_.Open());
  const platform::Clock::time_point after = platform::Clock::now();
  ASSERT_TRUE(retry.Enabled()) << "no try will come";
  EXPECT_EQ(retry.Interval(), 2s);
  EXPECT_GE(retry.Deadline(), before + 2s);
  EXPECT_LE(retry.Deadline(), after + 2s);

  // Each due tick, as the loop fires a timer.
  const auto tick = [&] {
    const platform::Clock::time_point due = retry.Deadline();
    retry.Advance(due);
    retry.onTimer();
    return due;
  };
  const platform::Clock::time_point first = tick();
  EXPECT_TRUE(device_.Missing());
  EXPECT_TRUE(retry.Enabled()) << "a try that found nothing ended the tries";
  EXPECT_EQ(retry.Deadline(), first + 2s);
  DeviceArrives();
  tick();
  EXPECT_FALSE(device_.Missing()) << "the try did not find the device";
  EXPECT_FALSE(retry.Enabled()) << "tries go on with a device open";

  device_.Lose();
  EXPECT_TRUE(retry.Enabled()) << "no try will follow the loss";
  device_.Close();
  EXPECT_FALSE(retry.Enabled()) << "tries go on after the device was closed";
}

// A driver that never reports its device's loss (SDL's PipeWire driver when its server ends; here
// the disk driver stands in for it): while it is open the retry timer runs too, a mixer that goes
// on mixing is kept, one no longer asked for sound is taken for lost, and the next tick opens a
// device again.
TEST(SilentLoss, AMixerNoLongerAskedForSoundIsLostAndTheNextTryOpensOne) {
  TempFolder folder;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (folder.Path() / "capture.raw").c_str(), 1);
  platform::Pause pause;
  audio::AudioSetup setup = TestAudio(folder);
  setup.silentLossDrivers = {"disk"};
  audio::AudioDevice device(setup, pause);
  platform::Timer& retry = device.RetryTimer();
  const auto tick = [&] {
    retry.Advance(retry.Deadline());
    retry.onTimer();
  };

  testing::internal::CaptureStderr();
  ASSERT_TRUE(device.Open());
  EXPECT_TRUE(retry.Enabled()) << "nothing watches a driver that never reports its loss";
  RunLoop(device, static_cast<int>(audio::AudioStallLimit.count()) + 300);
  tick();
  EXPECT_FALSE(device.Missing()) << "a mixer still mixing was taken for lost";
  // The driver asks for no more sound, as a stream whose server has gone.
  SDL_PauseAudioDevice(MixerDeviceId(), 1);
  SDL_Delay(static_cast<Uint32>(audio::AudioStallLimit.count()) + 300);
  tick();
  EXPECT_TRUE(device.Missing()) << "a mixer no longer asked for sound was kept";
  EXPECT_TRUE(retry.Enabled()) << "no try will follow the loss";
  tick();
  EXPECT_FALSE(device.Missing()) << "the try did not open the device again";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Lines(said), 2u) << said;
  EXPECT_NE(said.find("the audio device was lost"), std::string::npos) << said;
  EXPECT_NE(said.find("the audio device is back (disk)"), std::string::npos) << said;
  device.Close();
  EXPECT_FALSE(retry.Enabled()) << "the watch goes on after the device was closed";
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace kerovan::test
