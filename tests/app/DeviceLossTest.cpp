// The real program on a private PulseAudio server under a private X server. Its streams (the
// mixer's, and one for each waveform cue) are in the server's list; the server is killed, as a
// crash ends it, and the game plays on: it says once that the device was lost, shows no error box,
// and starts a game on Enter, drawing it as the rules do. The server is started again: within five
// seconds the game's streams are back, and what the server's null sink plays is the game music (the
// piece that should now be sounding) from the start of its piece, at full volume. The same server
// is asked whether PipeWire serves the sound; and the device in the test's own process puts each
// waveform player on a stream of its own there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EndToEnd.h"
#include "SoundMatch.h"
#include "audio/AudioDevice.h"
#include "audio/MediaPlayer.h"
#include "audio/MidiLength.h"
#include "audio/MusicRenderer.h"
#include "audio/SoundServer.h"
#include "core/Cues.h"
#include "platform/Pause.h"
#include "tests/audio/DiskAudio.h"
#include "tests/audio/PulseServer.h"

namespace kerovan::testing {
namespace {

constexpr int Rate = 44100;

// The game's streams on the server: the mixer's, and one of its own for each waveform cue.
std::size_t GameStreams() {
  return 1 + static_cast<std::size_t>(
                 std::count_if(CueTable.begin(), CueTable.end(),
                               [](const CueEntry& entry) { return entry.file.ends_with(".wav"); }));
}

double SecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The game music as the game plays it: its rendering at the rate the game asks for, from the runs'
// shared music cache (made there when it is not yet).
std::shared_ptr<const audio::LoopPcm> GameMusic() {
  using namespace audio;
  std::ifstream file(std::string(KEROVAN_SOUND_DIR) + "/Sound.mid", std::ios::binary);
  std::vector<uint8_t> midi{std::istreambuf_iterator<char>(file), {}};
  const std::string soundFont = FindSoundFont();
  if (midi.empty() || soundFont.empty()) return nullptr;
  const int64_t loopFrames = LoopFrames(MidiLength(midi).count(), Rate);
  MusicRenderer renderer;
  std::shared_ptr<RenderJob> job =
      renderer.Request({"Sound.mid", std::string(KEROVAN_MUSIC_CACHE) + "/kerovan", midi, soundFont,
                        Rate, loopFrames, nullptr, nullptr});
  renderer.WaitForRenderings(std::chrono::minutes(2));
  return job->Result();
}

// Left and right summed, as the sound tests listen.
std::vector<float> Mono(std::span<const int16_t> stereo) {
  std::vector<float> mono(stereo.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) {
    mono[i] = (static_cast<float>(stereo[2 * i]) + static_cast<float>(stereo[2 * i + 1])) / 2;
  }
  return mono;
}

class DeviceLoss : public EndToEnd {};

TEST_F(DeviceLoss, GameOutlivesItsSoundServerAndPlaysItsMusicAgainWhenTheServerIsBack) {
  if (!PulseServer::Installed()) {
    GTEST_SKIP() << "pulseaudio and pulseaudio-utils are not installed (tools/install-deps.sh)";
  }
  const std::shared_ptr<const audio::LoopPcm> music = GameMusic();
  ASSERT_NE(music, nullptr) << "the game music could not be rendered";
  PulseServer server;
  server.Start();
  GameRun run(x_.DisplayName());
  run.SetEnvironment("SDL_AUDIODRIVER", "pulseaudio");
  run.SetEnvironment("PULSE_SERVER", server.Address());
  run.SetEnvironment("PULSE_COOKIE", server.Cookie());
  run.Start();
  const ScreenWindow main = MainWindow();
  ASSERT_NE(main.id, 0u) << run.ErrorOutput();
  ASSERT_TRUE(WaitFor([&] { return server.Streams().size() == GameStreams(); }, 30s))
      << "the game's streams are not in the server's list\n"
      << run.ErrorOutput();

  const auto killed = std::chrono::steady_clock::now();
  server.Kill();
  ASSERT_TRUE(
      WaitFor([&] { return CountLines(run.ErrorOutput(), "audio device was lost") > 0; }, 10s))
      << run.ErrorOutput();
  const double toSilence = SecondsSince(killed);
  EXPECT_NE(StartGame(main, 0), nullptr) << "the window did not show the game Enter started";
  EXPECT_FALSE(ErrorBox()) << "an error box was shown";
  ASSERT_FALSE(run.WaitForExit(0ms)) << run.ErrorOutput();

  const auto restarted = std::chrono::steady_clock::now();
  server.Start();
  const bool back = WaitFor([&] { return server.Streams().size() == GameStreams(); }, 5s);
  const double toStream = SecondsSince(restarted);
  ASSERT_TRUE(back) << "the streams were not back within 5 s of the server's return\n"
                    << run.ErrorOutput();
  const std::vector<int16_t> recorded = server.Record(3000);
  x_.Keys({"Escape"});
  EXPECT_EQ(run.WaitForExit(15s), 0) << run.ErrorOutput();
  std::printf(
      "the game knew its device lost %.2f s after the kill; its stream was back %.2f s "
      "after the server's return\n",
      toSilence, toStream);
  const std::string said = run.ErrorOutput();
  EXPECT_EQ(CountLines(said, "audio device was lost"), 1) << said;
  EXPECT_EQ(CountLines(said, "audio device is back (pulseaudio)"), 1) << said;

  // A stretch from 1 s after the music is first heard in the recording is found in the game
  // music's first seconds: the piece started again from its beginning with the stream. (When the
  // stream's sound begins after the recording's start depends on how busy the machine is.)
  const std::vector<float> heard = Mono(recorded);
  const auto first =
      std::find_if(heard.begin(), heard.end(), [](float sample) { return std::abs(sample) > 300; });
  ASSERT_GE(heard.end() - first, 2 * Rate) << "too little of the game music was recorded";
  const std::vector<float> stretch(first + Rate, first + Rate + 4096);
  const std::vector<float> piece = Mono(music->samples.first(size_t{2 * 5 * Rate}));
  const Match m = FindCue(piece, stretch, 0, 4 * Rate);
  std::printf(
      "heard from %.2f s into the recording; 1 s later: %.2f s into the game music (correlation "
      "%.3f, level %.3f)\n",
      static_cast<double>(first - heard.begin()) / Rate, static_cast<double>(m.at) / Rate,
      m.correlation, m.level);
  EXPECT_GE(m.correlation, 0.95) << "the game music is not what the server played";
  EXPECT_GE(m.at, Rate * 9 / 10) << "the music was heard before its piece started";
  EXPECT_LE(m.at, 3 * Rate) << "the game music did not start again from its beginning";
  EXPECT_NEAR(m.level, 1.0, 0.05) << "not at full volume";
}

// Whether PipeWire serves the sound, asked of a plain PulseAudio and, once it is killed, of its
// socket with no server behind it: no both times, the second at once (a start without a server
// never waits for one).
TEST(SoundServerQuestion, APlainPulseAudioIsNotPipeWireAndAMissingServerIsNotWaitedFor) {
  if (!PulseServer::Installed()) {
    GTEST_SKIP() << "pulseaudio and pulseaudio-utils are not installed (tools/install-deps.sh)";
  }
  PulseServer server;
  server.Start();
  EXPECT_FALSE(audio::PipeWireServesSound(5s));
  server.Kill();
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_FALSE(audio::PipeWireServesSound(5s));
  EXPECT_LT(SecondsSince(asked), 1.0) << "the question waited for a server that is not there";
}

// The device on SDL's PulseAudio driver: each waveform player takes a stream of its own beside the
// mixer's, and its cue is heard from there at the device's volume, and not while the game is
// paused; the streams go with the device.
TEST(DeviceOnPulseAudio, EachWaveformPlayerHasAStreamOfItsOwnThatKeepsTheVolumeAndThePause) {
  if (!PulseServer::Installed()) {
    GTEST_SKIP() << "pulseaudio and pulseaudio-utils are not installed (tools/install-deps.sh)";
  }
  PulseServer server;
  server.Start();
  setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
  platform::Pause pause;
  test::TempFolder folder;
  constexpr double ToneLevel = 8000;
  // What the server plays against the tone's level. Each recording begins whenever parec has
  // started, so the tone lasts long enough for all of them.
  const auto level = [&server] { return server.RecordLevel(400) / (ToneLevel / std::sqrt(2.0)); };
  {
    audio::AudioDevice device(test::TestAudio(folder), pause);
    ASSERT_TRUE(device.Open());
    ASSERT_NE(device.CueStreams(), nullptr);
    const std::string path = folder / "tone.wav";
    test::WriteToneWav(path, 441, 15000, ToneLevel / 32767);
    audio::MediaPlayer first(device);
    audio::MediaPlayer second(device);
    first.Open(path);
    second.Open(path);
    EXPECT_EQ(server.Streams().size(), 3u) << "the mixer's and one for each player";
    first.Play();
    EXPECT_NEAR(level(), 1.0, 0.05);
    device.SetVolume(audio::VolumeSteps / 2);
    EXPECT_NEAR(level(), 0.5, 0.05);
    pause.Set(true);
    EXPECT_LT(level(), 0.01) << "heard while paused";
    pause.Set(false);
    EXPECT_NEAR(level(), 0.5, 0.05);
    device.Close();
    EXPECT_TRUE(WaitFor([&] { return server.Streams().empty(); }, 5s));
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace kerovan::testing
