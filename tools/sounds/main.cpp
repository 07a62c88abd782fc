// kerovan-sounds OUTDIR: writes the game's six cues and two pieces of music into OUTDIR.
#include <exception>
#include <filesystem>
#include <iostream>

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
    for (const CueFile& cue : CueFiles()) WriteWave(dir / cue.name, cue.make());
    WriteMidi(dir / "Sound.mid", GameMusic());
    WriteMidi(dir / "Music.mid", TitleMusic());
  } catch (const std::exception& error) {
    std::cerr << "kerovan-sounds: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
