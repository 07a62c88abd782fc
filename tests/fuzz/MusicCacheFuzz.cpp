// A music cache file as anyone could leave it in the cache folder: read from bytes and read from a
// file as the game reads it, the two agree, and what is accepted is written back byte for byte.
// The checksum is also set right on a copy, so that inputs get past it to the checks behind it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/MusicCache.h"

namespace {

using namespace kerovan::audio;

constexpr size_t HeaderBytes = 40;
constexpr size_t ChecksumAt = 32;
constexpr const char* Piece = "Music.mid";

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "MusicCacheFuzz: %s\n", what);
  std::abort();
}

// A folder of this process's own for the file the game's reader is given.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = "/tmp/kerovan-music-cache-fuzz.XXXXXX";
    Check(mkdtemp(pattern.data()) != nullptr, "no temporary folder");
    return pattern;
  }();
  return folder;
}

uint64_t KeyOf(std::span<const uint8_t> bytes) {
  uint64_t key = 0;
  for (int i = 7; i >= 0; --i) key = key << 8 | bytes[16 + static_cast<size_t>(i)];
  return key;
}

void WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "cannot write the temporary file");
  Check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), "a short write");
  Check(std::fclose(file) == 0, "cannot close the temporary file");
}

void CheckBytes(std::span<const uint8_t> bytes) {
  const std::optional<CachedMusic> parsed = ParseMusicCache(bytes);
  if (parsed) {
    Check(EncodeMusicCache(*parsed) == std::vector<uint8_t>(bytes.begin(), bytes.end()),
          "an accepted file is not written back as it was");
  }
  if (bytes.size() < HeaderBytes) return;
  const uint64_t key = KeyOf(bytes);
  const std::string path = MusicCacheFile(Folder(), Piece, key);
  WriteFile(path, bytes);
  const std::optional<LoopPcm> read = ReadMusicCache(Folder(), Piece, key);
  unlink(path.c_str());
  Check(read.has_value() == parsed.has_value(), "the file and the bytes are judged differently");
  if (read) Check(*read == parsed->rendering, "the file and the bytes give different music");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckBytes(bytes);
  if (size >= HeaderBytes) {
    std::vector<uint8_t> fixed(bytes.begin(), bytes.end());
    const uint64_t checksum = Hash64(std::span(fixed).subspan(HeaderBytes));
    for (size_t i = 0; i < 8; ++i)
      fixed[ChecksumAt + i] = static_cast<uint8_t>(checksum >> (8 * i));
    CheckBytes(fixed);
  }
  return 0;
}
