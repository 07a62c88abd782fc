// kerovan-sounds OUTDIR: writes the game's six cues and two pieces of music into OUTDIR, under the
// file names the game's players open.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "Cues.h"
#include "Midi.h"
#include "Music.h"
#include "Wave.h"

int main(int argc, char** argv) {
  using namespace kerovan::sounds;
  if (argc != 2) {
    std::cerr << "usage: kerovan-sounds OUTDIR\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const kerovan::CueEntry& entry : kerovan::CueTable) {
      const std::filesystem::path file = dir / std::string(entry.file);
      if (entry.cue == kerovan::Cue::GameMusic) {
        WriteMidi(file, GameMusic());
      } else if (entry.cue == kerovan::Cue::TitleMusic) {
        WriteMidi(file, TitleMusic());
      } else {
        WriteWave(file, MakeCue(entry.cue));
      }
    }
  } catch (const std::exception& error) {
    std::cerr << "kerovan-sounds: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
