// kerovan-sounds-render FILE OUT.raw [PASSES]: plays a sound file through SDL2_mixer the way the
// game does (44100 Hz, 16-bit stereo, full chunk and music volume; a MIDI piece looped on the one
// music stream) into SDL's "disk" audio driver, stops after PASSES passes (1 unless given), and
// prints the length of one pass in seconds. Used to measure what a player hears; the game itself
// does not need it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/MidiLength.h"

namespace {

constexpr int Rate = 44100;
constexpr int BytesPerFrame = 4;  // 16-bit stereo

bool IsMidi(const std::string& path) { return std::filesystem::path(path).extension() == ".mid"; }

int Fail(const std::string& what) {
  std::cerr << "kerovan-sounds-render: " << what << ": " << Mix_GetError() << "\n";
  return 1;
}

double MidiSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return static_cast<double>(kerovan::audio::MidiLength(bytes).count()) / 1e6;
}

std::uintmax_t BytesWritten(const std::string& out) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(out, error);
  return error ? 0 : size;
}

void WaitForBytes(const std::string& out, std::uintmax_t from, std::uintmax_t bytes) {
  while (BytesWritten(out) < from + bytes) SDL_Delay(5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: kerovan-sounds-render FILE OUT.raw [PASSES]\n";
    return 2;
  }
  const std::string file = argv[1];
  const std::string out = argv[2];
  const int passes = argc == 4 ? std::atoi(argv[3]) : 1;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  // A waveform renders many times faster than real time (1 ms a buffer); MIDI needs real time,
  // as FluidSynth's sequencer follows the wall clock and would drop notes if the driver ran ahead.
  if (!IsMidi(file)) setenv("SDL_DISKAUDIODELAY", "1", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) return Fail("audio");
  Mix_Init(MIX_INIT_MID);
  if (Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, 1024) != 0) return Fail("audio");

  Mix_Music* music = nullptr;
  Mix_Chunk* chunk = nullptr;
  double seconds = 0.0;
  if (IsMidi(file)) {
    seconds = MidiSeconds(file);
    music = Mix_LoadMUS(file.c_str());
    if (music == nullptr || Mix_PlayMusic(music, -1) != 0) return Fail(file);
  } else {
    chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr || Mix_PlayChannel(-1, chunk, passes - 1) < 0) return Fail(file);
    seconds = static_cast<double>(chunk->alen) / BytesPerFrame / Rate;
  }
  // Counted from after the start of play, which may wait while the driver writes silence; a little
  // more for the file's own write buffer.
  WaitForBytes(out, BytesWritten(out),
               static_cast<std::uintmax_t>((seconds * passes + 0.05) * Rate) * BytesPerFrame);
  Mix_CloseAudio();
  if (music != nullptr) Mix_FreeMusic(music);
  if (chunk != nullptr) Mix_FreeChunk(chunk);
  Mix_Quit();
  SDL_Quit();
  std::cout << seconds << "\n";
  return 0;
}
