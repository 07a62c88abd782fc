// Measures the players on the real mixer with the disk driver and prints the figures: how long a
// cue takes from Play to the mixed output, and the longest gap where a looping piece joins itself,
// first synthesised live (a fresh cache), then from its rendering (once that is made).
// Usage: kerovan-audio-measure [piece.mid]   (without a piece, a held organ chord of 0.5 s played
// six times each way; a piece of the game's is played twice each way, so the run takes four times
// its length)
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DiskAudio.h"
#include "audio/MediaPlayer.h"
#include "audio/MidiLength.h"

namespace kerovan::test {
namespace {

std::atomic<std::int64_t> framesMixed{0};
std::atomic<Uint64> playCounter{0};   // when Play was called; 0 while nothing is awaited
std::atomic<Uint64> heardCounter{0};  // when the mixer first put the cue into its output

void CountFrames(void*, Uint8*, int bytes) { framesMixed += bytes / 4; }

void WatchOutput(void*, Uint8* stream, int bytes) {
  if (playCounter.load() == 0 || heardCounter.load() != 0) return;
  const auto* samples = reinterpret_cast<const Sint16*>(stream);
  for (int i = 0; i < bytes / 2; ++i) {
    if (std::abs(int{samples[i]}) > Quiet) {
      heardCounter = SDL_GetPerformanceCounter();
      return;
    }
  }
}

double Ms(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void MeasureCueLatency(audio::AudioDevice& device, const TempFolder& folder) {
  WriteToneWav(folder.Path() / "Cue.wav", 880, 60);
  audio::MediaPlayer cue(device);
  cue.Open(folder / "Cue.wav");
  Mix_SetPostMix(WatchOutput, nullptr);
  std::vector<double> latencies;
  for (int i = 0; i < 40; ++i) {
    RunLoop(device, 80 + (i * 7) % 23);  // Play at varying points of the mixer's cycle
    heardCounter = 0;
    playCounter = SDL_GetPerformanceCounter();
    cue.Play();
    RunLoop(device, 100);
    if (heardCounter != 0) latencies.push_back(Ms(playCounter, heardCounter));
    playCounter = 0;
  }
  Mix_SetPostMix(nullptr, nullptr);
  std::sort(latencies.begin(), latencies.end());
  if (latencies.empty()) {
    std::printf("cue latency: the cue was never heard\n");
    return;
  }
  std::printf("cue start latency, Play to mixed output (%zu plays): median %.1f ms, max %.1f ms\n",
              latencies.size(), latencies[latencies.size() / 2], latencies.back());
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  std::printf("mixer: %d Hz, %d channels, buffer of 512 frames = %.1f ms\n", frequency, channels,
              512 * 1000.0 / frequency);
}

// Where each pass began in the output, in frames.
std::vector<std::int64_t> PlayLoop(audio::AudioDevice& device, const TempFolder& folder,
                                   std::string& piece, int passes) {
  if (piece.empty()) {
    piece = folder / "Held.mid";
    WriteHeldChord(piece, 500);
  }
  audio::MediaPlayer music(device);
  music.Open(piece);
  std::vector<Uint64> notes;
  music.onNotify = [&] {
    notes.push_back(SDL_GetPerformanceCounter());
    if (static_cast<int>(notes.size()) < passes) music.Play();
  };
  const Uint64 start = SDL_GetPerformanceCounter();
  const std::int64_t firstFrame = framesMixed;
  music.Play();
  while (static_cast<int>(notes.size()) < passes) RunLoop(device, 50);
  std::printf("%s: %d passes, notifications at", piece.c_str(), passes);
  for (Uint64 at : notes) std::printf(" %.0f", Ms(start, at));
  std::printf(" ms after the first Play\n");
  std::ifstream file(piece, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  const double lengthMs = static_cast<double>(audio::MidiLength(bytes).count()) / 1000.0;
  std::vector<std::int64_t> joins;
  for (int pass = 0; pass <= passes; ++pass) {
    joins.push_back(firstFrame + MsToFrames(pass * lengthMs));
  }
  return joins;
}

void ReportGaps(const Capture& out, const std::vector<std::int64_t>& joins) {
  const std::int64_t near = MsToFrames(250);
  const std::int64_t first = out.FirstSound(joins[0], Quiet);
  const std::int64_t pass = joins[1] - joins[0];
  std::printf("largest difference between the first two passes, 0.2 s in: %d\n",
              out.LargestDifference(first + MsToFrames(200), first + MsToFrames(200) + pass, 8192));
  std::printf("longest quiet (below %d of 32767) within 0.25 s of each join:", Quiet);
  for (std::size_t pass = 1; pass + 1 < joins.size(); ++pass) {
    std::printf(" %.1f ms",
                FramesToMs(out.LongestQuiet(joins[pass] - near, joins[pass] + near, Quiet)));
  }
  std::printf("\nlongest quiet anywhere from the first sound to the last join: %.1f ms\n",
              FramesToMs(out.LongestQuiet(first, joins[joins.size() - 2], Quiet)));
}

}  // namespace
}  // namespace kerovan::test

int main(int argc, char** argv) {
  using namespace kerovan::test;
  TempFolder folder;
  kerovan::platform::Pause pause;
  kerovan::audio::AudioDevice device(TestAudio(folder), pause);
  const std::string capture = folder / "capture.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  if (!device.Open()) return 1;
  MeasureCueLatency(device, folder);
  device.Close();

  std::string piece = argc > 1 ? argv[1] : "";
  for (const char* way : {"live", "rendered"}) {
    std::printf("-- %s\n", way);
    device.Open();
    framesMixed = 0;
    Mix_SetPostMix(CountFrames, nullptr);  // from the start of the capture, so frames match it
    const std::vector<std::int64_t> joins = PlayLoop(device, folder, piece, argc > 1 ? 2 : 6);
    device.Renderer().WaitForRenderings(std::chrono::minutes(2));
    device.Close();
    ReportGaps(Capture(capture), joins);
  }
  return 0;
}
