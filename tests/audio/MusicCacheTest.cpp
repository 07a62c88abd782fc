// The music cache files: read back as written, and never trusted when damaged or foreign; a folder
// that cannot be written means no cache, and a piece keeps one file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>

#include "DiskAudio.h"
#include "audio/MusicCache.h"

namespace kerovan::test {
namespace {

using namespace audio;

// Checks the music cache from its byte layout up to its folder. SomeMusic builds a small rendering
// of 1000 stereo frames whose sample values follow from their index, so a test can build it again
// and compare instead of keeping a copy. The first tests encode and parse it in memory and probe
// the hash and the key; the later ones write it below a temporary folder, then change the file or
// the folder and read again. A refused read shows as an empty optional.
CachedMusic SomeMusic(std::uint64_t key) {
  CachedMusic music{key, {44100, {}}};
  for (int i = 0; i < 2000; ++i)
    music.rendering.samples.push_back(static_cast<std::int16_t>(i * 37));
  return music;
}

// Overwrites eight bytes in place, lowest byte first: 1001 becomes E9 03 and six zeros. The length
// stays as it was, and at + 8 must not pass the end.
void PutU64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

TEST(MusicCacheTest, FileReadsBackAsWritten) {
  const CachedMusic music = SomeMusic(0x0123456789ABCDEF);
  const std::vector<std::uint8_t> bytes = EncodeMusicCache(music);
  // 40 bytes of header, then 2000 samples of two bytes each.
  EXPECT_EQ(bytes.size(), 40 + 4000u);
  const std::optional<CachedMusic> read = ParseMusicCache(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->key, music.key);
  EXPECT_EQ(read->rendering, music.rendering);
}

TEST(MusicCacheTest, DamagedOrForeignBytesAreRefused) {
  const std::vector<std::uint8_t> good = EncodeMusicCache(SomeMusic(7));
  using Change = std::function<void(std::vector<std::uint8_t>&)>;
  // Each change starts from a fresh copy of the good file, so a case shows one kind of damage. The
  // overflowing frame count is 2^62 + 1000: times 4 bytes a frame it wraps in 64 bits to 4000,
  // just the size of the samples present, so a bare multiplication would let it through.
  const struct {
    const char* name;
    Change change;
  } cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"the header alone", [](auto& b) { b.resize(40); }},
      {"one byte short", [](auto& b) { b.pop_back(); }},
      {"one sample short", [](auto& b) { b.erase(b.end() - 4, b.end()); }},
      {"one byte too many", [](auto& b) { b.push_back(0); }},
      {"a sample changed", [](auto& b) { b[1000] ^= 0x10; }},
      {"the last sample changed", [](auto& b) { b.back() ^= 0x80; }},
      {"the checksum changed", [](auto& b) { b[32] ^= 1; }},
      {"another kind of file", [](auto& b) { b[0] = 'R'; }},
      {"a later format", [](auto& b) { b[8] = 2; }},
      {"no sample rate", [](auto& b) { b[12] = b[13] = 0; }},
      {"a frame count one too many", [](auto& b) { PutU64(b, 24, 1001); }},
      {"a frame count that overflows",
       [](auto& b) { PutU64(b, 24, 0x4000000000000000ull + 1000); }},
      {"no frames at all",
       [](auto& b) {
         // Length and frame count agree here, both saying no samples, so comparing the two is not
         // enough to refuse it.
         b.resize(40);
         PutU64(b, 24, 0);
       }},
  };
  // The unchanged bytes must parse, or the refusals below would prove nothing.
  ASSERT_TRUE(ParseMusicCache(good));
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = good;
    change(bytes);
    EXPECT_FALSE(ParseMusicCache(bytes));
  }
}

TEST(MusicCacheTest, HashChangesWithEveryBitAndLength) {
  std::vector<std::uint8_t> bytes(17, 0x5A);
  std::set<std::uint64_t> seen;
  // Prefixes of equal bytes differ in length alone, from 0 to 17, which gives 18 values.
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    seen.insert(Hash64(std::span(bytes).first(length)));
  }
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    std::vector<std::uint8_t> changed = bytes;
    changed[bit / 8] ^= static_cast<std::uint8_t>(1 << (bit % 8));
    seen.insert(Hash64(changed));
  }
  // Same bytes, another second argument: the value must differ from that of the full length above.
  seen.insert(Hash64(bytes, 1));
  // The set drops duplicates, so one collision makes it smaller than 18 + 136 + 1 = 155.
  EXPECT_EQ(seen.size(), 18 + 17 * 8 + 1u) << "two inputs hashed alike";
}

TEST(MusicCacheTest, KeyChangesWithEachThingTheRenderingDependsOn) {
  const std::vector<std::uint8_t> piece = {1, 2, 3}, other = {1, 2, 4};
  const std::uint64_t key = RenderingKey(piece, 99, 44100, "FluidSynth 2.3.1");
  EXPECT_EQ(key, RenderingKey(piece, 99, 44100, "FluidSynth 2.3.1"));
  EXPECT_NE(key, RenderingKey(other, 99, 44100, "FluidSynth 2.3.1")) << "the MIDI file";
  EXPECT_NE(key, RenderingKey(piece, 98, 44100, "FluidSynth 2.3.1")) << "the soundfont";
  EXPECT_NE(key, RenderingKey(piece, 99, 48000, "FluidSynth 2.3.1")) << "the rate";
  EXPECT_NE(key, RenderingKey(piece, 99, 44100, "FluidSynth 2.3.2")) << "the synthesiser";
}

TEST(MusicCacheTest, FolderKeepsOneFilePerPieceAndRefusesAnotherKeysFile) {
  TempFolder folder;
  const std::string cache = folder / "cache/kerovan";
  ASSERT_TRUE(WriteMusicCache(cache, "Sound.mid", SomeMusic(1)));
  ASSERT_TRUE(WriteMusicCache(cache, "Music.mid", SomeMusic(2)));
  EXPECT_EQ(ReadMusicCache(cache, "Sound.mid", 1), SomeMusic(1).rendering);
  // Key 2 is in the folder, but under Music.mid: name and key must both match.
  EXPECT_FALSE(ReadMusicCache(cache, "Sound.mid", 2)) << "no file for this key";

  // A file of another key under this key's name is foreign.
  std::filesystem::copy_file(MusicCacheFile(cache, "Music.mid", 2),
                             MusicCacheFile(cache, "Sound.mid", 3));
  // The file's name says key 3 while the key stored inside is 2, so the name alone must not
  // decide.
  EXPECT_FALSE(ReadMusicCache(cache, "Sound.mid", 3));

  // Writing a piece removes its files under other keys, here 1 and the copied 3, and leaves
  // Music.mid's alone.
  ASSERT_TRUE(WriteMusicCache(cache, "Sound.mid", SomeMusic(4)));
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(cache)) {
    files.insert(entry.path().filename().string());
  }
  EXPECT_EQ(files, (std::set<std::string>{"Music.mid-0000000000000002.krvmusic",
                                          "Sound.mid-0000000000000004.krvmusic"}));
}

TEST(MusicCacheTest, FolderThatCannotBeMadeMeansNoCache) {
  TempFolder folder;
  // A plain file where a parent folder is needed stops even a privileged user, which permission
  // bits might not.
  WriteFile(folder.Path() / "cache", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'});
  EXPECT_FALSE(WriteMusicCache(folder / "cache/kerovan", "Sound.mid", SomeMusic(1)));
  EXPECT_FALSE(ReadMusicCache(folder / "cache/kerovan", "Sound.mid", 1));
}

// What is read back is the game's own: the file cut to nothing or written over under a playing
// piece changes nothing of the loop (a mapped file would end the process at the next sample).
TEST(MusicCacheTest, ARenderingReadBackOutlivesChangesToItsFile) {
  TempFolder folder;
  const std::string cache = folder / "cache/kerovan";
  ASSERT_TRUE(WriteMusicCache(cache, "Sound.mid", SomeMusic(1)));
  const std::optional<LoopPcm> loop = ReadMusicCache(cache, "Sound.mid", 1);
  ASSERT_TRUE(loop);
  const std::string file = MusicCacheFile(cache, "Sound.mid", 1);
  std::filesystem::resize_file(file, 0);
  EXPECT_EQ(*loop, SomeMusic(1).rendering);
  // Growing the emptied file fills it with zeros, so its size is right again and the last read
  // must refuse it by its content.
  std::filesystem::resize_file(file, 40 + 4000);  // written over with zeros in place
  EXPECT_EQ(*loop, SomeMusic(1).rendering);
  EXPECT_FALSE(ReadMusicCache(cache, "Sound.mid", 1));
}

TEST(MusicCacheTest, AFileLargerThanTheBoundOrNotAFileIsNotRead) {
  TempFolder folder;
  const std::string cache = folder / "cache/kerovan";
  ASSERT_TRUE(WriteMusicCache(cache, "Sound.mid", SomeMusic(1)));
  EXPECT_TRUE(ReadMusicCache(cache, "Sound.mid", 1, MusicCacheBytes(1000)));
  // The bound is inclusive: a file of 1000 frames passes at exactly its own size and fails at one
  // byte less.
  EXPECT_FALSE(ReadMusicCache(cache, "Sound.mid", 1, MusicCacheBytes(1000) - 1));
  const std::string file = MusicCacheFile(cache, "Music.mid", 2);
  // Opening a pipe to read normally blocks until a writer comes, so a plain open would hang the
  // test here.
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_FALSE(ReadMusicCache(cache, "Music.mid", 2)) << "and no wait for a writer";
}

// A folder that others may write into, or that is not the user's, is neither read nor written:
// someone else could plant a file or a link there.
TEST(MusicCacheTest, AFolderOthersMayWriteIsNotUsed) {
  TempFolder folder;
  const std::string cache = folder / "cache/kerovan";
  // Written while the folder is still acceptable, so the refusal below comes from the folder's
  // permissions and not from a lacking file.
  ASSERT_TRUE(WriteMusicCache(cache, "Sound.mid", SomeMusic(1)));
  std::filesystem::permissions(cache, std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  EXPECT_FALSE(ReadMusicCache(cache, "Sound.mid", 1));
  EXPECT_FALSE(WriteMusicCache(cache, "Music.mid", SomeMusic(2)));
  // A false result is not enough: the refused write must leave no file behind.
  EXPECT_FALSE(std::filesystem::exists(MusicCacheFile(cache, "Music.mid", 2)));
}

}  // namespace
}  // namespace kerovan::test
