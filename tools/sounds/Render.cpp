// kerovan-sounds-render FILE OUT.raw SECONDS: plays one sound file once through SDL2_mixer, the
// way the game does (44100 Hz, 16-bit stereo, full chunk and music volume), into SDL's "disk"
// audio driver, and stops when OUT.raw holds SECONDS of sound. Used to measure what a player
// hears; the game itself does not need it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr int kRate = 44100;
constexpr int kBytesPerFrame = 4;  // 16-bit stereo

bool IsMidi(const std::string& path) { return std::filesystem::path(path).extension() == ".mid"; }

int Fail(const std::string& what) {
  std::cerr << "kerovan-sounds-render: " << what << ": " << Mix_GetError() << "\n";
  return 1;
}

void WaitForBytes(const std::string& out, std::uintmax_t bytes) {
  std::error_code error;
  while (std::filesystem::file_size(out, error) < bytes || error) SDL_Delay(5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: kerovan-sounds-render FILE OUT.raw SECONDS\n";
    return 2;
  }
  const std::string file = argv[1];
  const std::string out = argv[2];
  const double seconds = std::atof(argv[3]);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  // A waveform renders as fast as the machine allows; MIDI needs real time, as FluidSynth's
  // sequencer follows the wall clock and would drop notes if the driver ran ahead.
  if (!IsMidi(file)) setenv("SDL_DISKAUDIODELAY", "0", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) return Fail("audio");
  Mix_Init(MIX_INIT_MID);
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) return Fail("audio");

  Mix_Music* music = nullptr;
  Mix_Chunk* chunk = nullptr;
  if (IsMidi(file)) {
    music = Mix_LoadMUS(file.c_str());
    if (music == nullptr || Mix_PlayMusic(music, 1) != 0) return Fail(file);
  } else {
    chunk = Mix_LoadWAV(file.c_str());
    if (chunk == nullptr || Mix_PlayChannel(-1, chunk, 0) < 0) return Fail(file);
  }
  WaitForBytes(out, static_cast<std::uintmax_t>(seconds * kRate) * kBytesPerFrame);
  Mix_CloseAudio();
  if (music != nullptr) Mix_FreeMusic(music);
  if (chunk != nullptr) Mix_FreeChunk(chunk);
  Mix_Quit();
  SDL_Quit();
  return 0;
}
