// The music renderings kept between runs: one file per piece under the user's cache folder, named
// for the piece and for a hash of everything the rendering depends on (the MIDI file, the
// soundfont, the sample rate, the synthesiser's version). A file read back is checked (its size,
// its key, a checksum of its samples) and never trusted otherwise: anything that fails is ignored
// and made again. A folder that cannot be written just means no cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/MusicRendering.h"

namespace kerovan::audio {

// A 64-bit hash of the bytes, for keys and checksums (not for anything an attacker chooses).
std::uint64_t Hash64(std::span<const std::uint8_t> bytes, std::uint64_t seed = 0);

// A hash of a file's contents, read a block at a time (a soundfont is megabytes); 0 when it cannot
// be read.
std::uint64_t HashFile(const std::string& path);

// What a rendering depends on, hashed together; `soundFontHash` is Hash64 of the soundfont file.
std::uint64_t RenderingKey(std::span<const std::uint8_t> midi, std::uint64_t soundFontHash,
                           int rate, const std::string& synthVersion);

// A cache file's contents: the key it was made for and the rendering.
struct CachedMusic {
  std::uint64_t key = 0;
  Rendering rendering;
};

std::vector<std::uint8_t> EncodeMusicCache(const CachedMusic& music);
// Nothing unless the bytes are a whole, undamaged cache file of this format.
std::optional<CachedMusic> ParseMusicCache(std::span<const std::uint8_t> bytes);

// The size of a cache file of `frames` frames.
std::size_t MusicCacheBytes(std::int64_t frames);
// The largest cache file read: the longest piece rendered at 96 kHz.
constexpr std::size_t MaxMusicCacheBytes =
    40 + 4 * std::size_t{MaxRenderedMicros / 1'000'000} * 96000;

// The file for the piece `name` (the MIDI file's name without its folder) and its key.
std::string MusicCacheFile(const std::string& folder, const std::string& name, std::uint64_t key);
// The rendering kept for this key, or nothing (no file, one that is no regular file or larger than
// `limit`, or one that fails a check). The file is read into memory, so that nothing done to it on
// the disk afterwards reaches the sound.
std::optional<LoopPcm> ReadMusicCache(const std::string& folder, const std::string& name,
                                      std::uint64_t key, std::size_t limit = MaxMusicCacheBytes);
// Keeps the rendering (written to a temporary file and renamed into place) and removes the piece's
// files of other keys; false when the folder cannot be made or written, or is not private to the
// user (platform::NotPrivateReason).
bool WriteMusicCache(const std::string& folder, const std::string& name, const CachedMusic& music);

// Removes the temporary files of cache writes that were killed midway (older than a minute).
void RemoveAbandonedCacheWrites(const std::string& folder);

}  // namespace kerovan::audio
