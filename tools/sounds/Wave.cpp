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
  // Takes exactly four characters and leaves out the terminating zero, so the text must have at
  // least four.
  out.insert(out.end(), text, text + 4);
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  // The lowest byte goes first: 44100 is 0xAC44 and is written in four bytes as 44 AC 00 00.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::int16_t ToPcm(float sample) {
  // Clamping comes before scaling so that a sample beyond full scale flattens at the limit instead
  // of wrapping round to the other sign.
  const float clamped = std::clamp(sample, -1.0f, 1.0f);
  return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

}  // namespace

void WriteWave(const std::filesystem::path& path, const Samples& samples) {
  constexpr int Channels = 1;
  constexpr int BytesPerSample = 2;
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * BytesPerSample * Channels);

  std::vector<std::uint8_t> file;
  PutText(file, "RIFF");
  // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data header, then the samples. One second has 88200 bytes of data, so 88236 is written.
  PutLittle(file, 36 + dataSize, 4);
  PutText(file, "WAVE");
  PutText(file, "fmt ");
  PutLittle(file, 16, 4);
  PutLittle(file, 1, 2);  // PCM
  PutLittle(file, Channels, 2);
  PutLittle(file, SampleRate, 4);
  PutLittle(file, SampleRate * Channels * BytesPerSample, 4);
  PutLittle(file, Channels * BytesPerSample, 2);
  PutLittle(file, 8 * BytesPerSample, 2);
  PutText(file, "data");
  PutLittle(file, dataSize, 4);
  for (float s : samples) PutLittle(file, static_cast<std::uint16_t>(ToPcm(s)), 2);

  std::ofstream stream(path, std::ios::binary);
  stream.write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  // One check covers opening too, because a stream that failed to open stays failed through the
  // write.
  if (!stream) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace kerovan::sounds
