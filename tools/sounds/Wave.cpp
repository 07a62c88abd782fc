// RIFF PCM waveform writer: a "fmt " chunk for 16-bit mono at 44100 Hz and one "data" chunk.
#include "Wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kerovan::sounds {

namespace {

void PutText(std::vector<std::uint8_t>& out, const char* text) {
  out.insert(out.end(), text, text + 4);
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::int16_t ToPcm(float sample) {
  const float clamped = std::clamp(sample, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

void WriteWave(const std::filesystem::path& path, const Samples& samples) {
  constexpr int kChannels = 1;
  constexpr int kBytesPerSample = 2;
  const auto data_size = static_cast<std::uint32_t>(samples.size() * kBytesPerSample * kChannels);

  std::vector<std::uint8_t> file;
  PutText(file, "RIFF");
  PutLittle(file, 36 + data_size, 4);
  PutText(file, "WAVE");
  PutText(file, "fmt ");
  PutLittle(file, 16, 4);
  PutLittle(file, 1, 2);  // PCM
  PutLittle(file, kChannels, 2);
  PutLittle(file, kSampleRate, 4);
  PutLittle(file, kSampleRate * kChannels * kBytesPerSample, 4);
  PutLittle(file, kChannels * kBytesPerSample, 2);
  PutLittle(file, 8 * kBytesPerSample, 2);
  PutText(file, "data");
  PutLittle(file, data_size, 4);
  for (float s : samples) PutLittle(file, static_cast<std::uint16_t>(ToPcm(s)), 2);

  std::ofstream stream(path, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  if (!stream) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kerovan::sounds
