// Opening players: the failures name the file and the reason; a player that is not open refuses its
// commands; and without an audio device the players open and play silently. One device at a time,
// and the game's pause may outlive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DiskAudio.h"
#include "audio/MediaPlayer.h"

namespace kerovan::test {
namespace {

using audio::MediaError;
using audio::MediaPlayer;

// Runs with the dummy driver: these tests listen to nothing.
class OpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    device_.Open();
  }
  void TearDown() override {
    device_.Close();
    unsetenv("SDL_AUDIODRIVER");
  }

  // The message of the MediaError that Open throws, or "" when it opened.
  static std::string OpenFailure(MediaPlayer& player, const std::string& path) {
    try {
      player.Open(path);
    } catch (const MediaError& error) {
      return error.what();
    }
    return "";
  }

  TempFolder folder_;
  platform::Pause pause_;
  audio::AudioDevice device_{TestAudio(folder_), pause_};
};

TEST_F(OpenTest, FailureNamesTheFileAndTheReason) {
  WriteFile(folder_.Path() / "Noise.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  WriteFile(folder_.Path() / "Cut.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0});
  WriteFile(folder_.Path() / "Text.mid", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
  WriteFile(folder_.Path() / "Silent.mid", SmfBytes(480, {{EndOfTrack(0)}}));
  WriteToneWav(folder_.Path() / "Tone.mp3", 440, 50);
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {"Missing.wav", "No such file or directory"},
      {"Missing.mid", "No such file or directory"},
      {"Noise.wav", "not a playable waveform file"},
      {"Cut.mid", "not a Standard MIDI File (the file ends early"},
      {"Text.mid", "not a Standard MIDI File (no MThd header"},
      {"Silent.mid", "plays for no time"},
      {"Tone.mp3", "no player for this kind of file"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    MediaPlayer player(device_);
    const std::string message = OpenFailure(player, folder_ / file);
    EXPECT_NE(message.find(folder_ / file), std::string::npos) << message;
    EXPECT_NE(message.find(reason), std::string::npos) << message;
    EXPECT_FALSE(player.IsOpen());
  }
}

TEST_F(OpenTest, PlayerThatIsNotOpenRefusesEveryCommandNamingItsFile) {
  MediaPlayer player(device_);
  EXPECT_FALSE(player.IsOpen());
  EXPECT_THROW(player.Play(), MediaError);
  OpenFailure(player, folder_ / "Music.mid");
  for (auto command : {&MediaPlayer::Play, &MediaPlayer::Stop, &MediaPlayer::Rewind}) {
    try {
      (player.*command)();
      ADD_FAILURE() << "a command on a player that is not open went through";
    } catch (const MediaError& error) {
      EXPECT_NE(std::string(error.what()).find(folder_ / "Music.mid"), std::string::npos);
    }
  }
}

TEST_F(OpenTest, ReopeningAfterAFailureOpensTheNewFile) {
  WriteToneWav(folder_.Path() / "Shot.wav", 440, 50);
  MediaPlayer player(device_);
  OpenFailure(player, folder_ / "Missing.wav");
  EXPECT_EQ(OpenFailure(player, folder_ / "Shot.wav"), "");
  EXPECT_TRUE(player.IsOpen());
  EXPECT_NO_THROW(player.Play());
}

// No device at all: SDL is asked for a driver that does not exist.
TEST(NoAudioDevice, PlayersOpenAndPlaySilentlyWithOneLineOnStandardError) {
  TempFolder folder;
  platform::Pause pause;
  audio::AudioDevice device(TestAudio(folder), pause);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  const bool opened = device.Open();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(opened);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("no audio device"), std::string::npos) << said;

  WriteToneWav(folder.Path() / "Shot.wav", 440, 100);
  WriteHeldChord(folder.Path() / "Music.mid", 200);
  MediaPlayer shot(device);
  MediaPlayer music(device);
  shot.Open(folder / "Shot.wav");
  music.Open(folder / "Music.mid");
  int passes = 0;
  music.onNotify = [&] {
    ++passes;
    music.Play();
  };
  shot.Play();
  music.Play();
  RunLoop(device, 700);
  EXPECT_GE(passes, 2) << "the music must go on looping, silently";
  device.Close();
  unsetenv("SDL_AUDIODRIVER");
}

// The mixer's callbacks find the device through the one alive; the pause's listener of a device
// that is gone does nothing (AddressSanitizer would see the dead device).
TEST(AudioDeviceLife, OneAtATimeAndThePauseMayOutliveIt) {
  TempFolder folder;
  platform::Pause pause;
  auto device = std::make_unique<audio::AudioDevice>(TestAudio(folder), pause);
  EXPECT_THROW(audio::AudioDevice(TestAudio(folder), pause), std::logic_error);
  device.reset();
  pause.Set(true);
  pause.Set(false);
  EXPECT_NO_THROW(audio::AudioDevice(TestAudio(folder), pause)) << "the first one is gone";
}

}  // namespace
}  // namespace kerovan::test
