// A MIDI file as anyone could drop it into the game's folder: its length is read or refused with a
// MidiFormatError, and a length is never negative.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "audio/MidiLength.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    if (kerovan::audio::MidiLength(std::span(data, size)).count() < 0) {
      std::fprintf(stderr, "MidiLengthFuzz: a negative length\n");
      std::abort();
    }
  } catch (const kerovan::audio::MidiFormatError&) {
  }
  return 0;
}
