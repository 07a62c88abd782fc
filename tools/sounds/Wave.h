// Writes a mono cue as a RIFF PCM waveform file (16-bit, 44100 Hz).
#pragma once

#include <filesystem>

#include "Synth.h"

namespace kerovan::sounds {

// Throws std::runtime_error naming the file when it cannot be written.
void WriteWave(const std::filesystem::path& path, const Samples& samples);

}  // namespace kerovan::sounds
