// The music cache files: their format and checks, and where they are kept.
//
// Format, little-endian: "KRVMUSIC", format version (u32), sample rate (u32), key (u64), frames
// (u64), checksum of the sample bytes (u64), then the frames as 16-bit stereo samples.
#include "audio/MusicCache.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/DataFolder.h"
#include "platform/Files.h"

namespace kerovan::audio {
namespace {

constexpr std::array<char, 8> Magic = {'K', 'R', 'V', 'M', 'U', 'S', 'I', 'C'};
constexpr std::uint32_t FormatVersion = 1;
constexpr std::size_t HeaderBytes = 40;
constexpr int LowestRate = 8000;
constexpr int HighestRate = 384000;
constexpr const char* Extension = ".krvmusic";

void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t Get(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::span<const std::uint8_t> SampleBytes(const std::vector<std::int16_t>& samples) {
  return {reinterpret_cast<const std::uint8_t*>(samples.data()), samples.size() * 2};
}

// Samples are kept little-endian; on a big-endian machine they are swapped on the way.
void ToLittleEndian(std::vector<std::int16_t>& samples) {
  if constexpr (std::endian::native == std::endian::big) {
    for (std::int16_t& sample : samples) {
      const auto bits = static_cast<std::uint16_t>(sample);
      sample = static_cast<std::int16_t>((bits >> 8) | (bits << 8));
    }
  }
}

std::uint64_t Mix(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  return hash ^ (hash >> 33);
}

std::string HexKey(std::uint64_t key) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
  return text;
}

// The header of a whole, undamaged cache file, or nothing.
struct MusicHeader {
  std::uint64_t key;
  int rate;
  std::uint64_t frames;
};

std::optional<MusicHeader> CheckMusicCache(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < HeaderBytes || !std::equal(Magic.begin(), Magic.end(), bytes.begin())) {
    return std::nullopt;
  }
  const std::uint64_t rate = Get(bytes, 12, 4);
  const std::uint64_t frames = Get(bytes, 24, 8);
  const std::span<const std::uint8_t> sampleBytes = bytes.subspan(HeaderBytes);
  if (Get(bytes, 8, 4) != FormatVersion || rate < LowestRate || rate > HighestRate || frames == 0 ||
      frames != sampleBytes.size() / 4 || sampleBytes.size() % 4 != 0 ||
      Get(bytes, 32, 8) != Hash64(sampleBytes)) {
    return std::nullopt;
  }
  return MusicHeader{Get(bytes, 16, 8), static_cast<int>(rate), frames};
}

// Every file of the piece but `keep`.
void RemoveOtherKeys(const std::string& folder, const std::string& name, const std::string& keep) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string file = entry.path().filename().string();
    if (file.starts_with(name + "-") && file.ends_with(Extension) && entry.path() != keep) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

}  // namespace

// Each word is mixed in through a full avalanche, so that no change of one word can be undone by a
// change of the next.
std::uint64_t Hash64(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
  constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = Mix(seed ^ (bytes.size() * Multiplier));
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    hash = Mix(hash ^ word);
  }
  std::uint64_t rest = 0;
  for (std::size_t i = at; i < bytes.size(); ++i) rest = rest << 8 | bytes[i];
  return Mix(hash ^ rest ^ Multiplier);
}

std::uint64_t HashFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return 0;
  std::vector<std::uint8_t> block(1 << 20);
  std::uint64_t hash = 0;
  do {
    file.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    hash = Hash64(std::span(block).first(static_cast<std::size_t>(file.gcount())), hash);
  } while (file);
  return file.bad() ? 0 : hash;
}

std::uint64_t RenderingKey(std::span<const std::uint8_t> midi, std::uint64_t soundFontHash,
                           int rate, const std::string& synthVersion) {
  std::vector<std::uint8_t> parts;
  Put(parts, FormatVersion, 4);
  Put(parts, Hash64(midi), 8);
  Put(parts, soundFontHash, 8);
  Put(parts, static_cast<std::uint32_t>(rate), 4);
  parts.insert(parts.end(), synthVersion.begin(), synthVersion.end());
  return Hash64(parts);
}

std::vector<std::uint8_t> EncodeMusicCache(const CachedMusic& music) {
  std::vector<std::int16_t> samples = music.rendering.samples;
  ToLittleEndian(samples);
  const std::span<const std::uint8_t> sampleBytes = SampleBytes(samples);
  std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
  out.reserve(HeaderBytes + sampleBytes.size());
  Put(out, FormatVersion, 4);
  Put(out, static_cast<std::uint32_t>(music.rendering.rate), 4);
  Put(out, music.key, 8);
  Put(out, static_cast<std::uint64_t>(music.rendering.Frames()), 8);
  Put(out, Hash64(sampleBytes), 8);
  out.insert(out.end(), sampleBytes.begin(), sampleBytes.end());
  return out;
}

std::optional<CachedMusic> ParseMusicCache(std::span<const std::uint8_t> bytes) {
  const std::optional<MusicHeader> header = CheckMusicCache(bytes);
  if (!header) return std::nullopt;
  CachedMusic music{header->key, {header->rate, {}}};
  music.rendering.samples.resize(static_cast<std::size_t>(header->frames) * 2);
  std::memcpy(music.rendering.samples.data(), bytes.data() + HeaderBytes,
              bytes.size() - HeaderBytes);
  ToLittleEndian(music.rendering.samples);
  return music;
}

std::string MusicCacheFile(const std::string& folder, const std::string& name, std::uint64_t key) {
  return folder + "/" + name + "-" + HexKey(key) + Extension;
}

std::size_t MusicCacheBytes(std::int64_t frames) {
  return HeaderBytes + 4 * static_cast<std::size_t>(frames);
}

// The file's bytes are read into memory of the game's own and checked there: a file mapped instead
// would bring its changes on the disk into the sound, and a file cut short there would end the
// process at the next sample read.
std::optional<LoopPcm> ReadMusicCache(const std::string& folder, const std::string& name,
                                      std::uint64_t key, std::size_t limit) {
  if (!platform::NotPrivateReason(folder).empty()) return std::nullopt;
  auto file = std::make_shared<std::string>();
  try {
    *file = platform::ReadFileUpTo(MusicCacheFile(folder, name, key), limit);
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
  if (file->size() > limit) return std::nullopt;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(file->data()),
                                            file->size());
  const std::optional<MusicHeader> header = CheckMusicCache(bytes);
  if (!header || header->key != key) return std::nullopt;
  if constexpr (std::endian::native == std::endian::big) {
    std::optional<CachedMusic> music = ParseMusicCache(bytes);
    return HoldRendering(std::move(music->rendering));
  }
  // The string's buffer is aligned for any type, and the header's length is a multiple of 8.
  const auto* samples = reinterpret_cast<const std::int16_t*>(file->data() + HeaderBytes);
  return LoopPcm{header->rate,
                 {samples, static_cast<std::size_t>(header->frames) * 2},
                 std::shared_ptr<const std::string>(std::move(file))};
}

// A rendering can be made again, so the file is not flushed to the disk.
bool WriteMusicCache(const std::string& folder, const std::string& name, const CachedMusic& music) {
  const std::string path = MusicCacheFile(folder, name, music.key);
  const std::vector<std::uint8_t> bytes = EncodeMusicCache(music);
  try {
    platform::CreateFolders(folder);
    if (!platform::NotPrivateReason(folder).empty()) return false;
    platform::ReplaceFileAtomically(
        path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, platform::Flush::No);
  } catch (const std::runtime_error&) {
    return false;
  }
  RemoveOtherKeys(folder, name, path);
  return true;
}

void RemoveAbandonedCacheWrites(const std::string& folder) {
  if (!platform::NotPrivateReason(folder).empty()) return;
  platform::RemoveAbandonedTemporaries(
      folder, [](std::string_view target) { return target.ends_with(Extension); },
      std::chrono::minutes(1));
}

}  // namespace kerovan::audio
