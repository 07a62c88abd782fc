// MIDI pieces played from their renderings on the real mixer: the switch from live synthesis at the
// piece's next start, a loop that repeats itself to the sample at the level of the live one, the
// rendering read back from the cache, damaged cache files made again, and no cache where the
// folder cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "DiskAudio.h"
#include "audio/MediaPlayer.h"
#include "audio/MusicCache.h"

namespace kerovan::test {
namespace {

using audio::MediaPlayer;

constexpr int PassMs = 400;
const std::int64_t PassFrames = audio::LoopFrames(PassMs * 1000, Rate);
// Far enough into a start for the output to be the piece's own (a start lands a buffer or two on).
constexpr std::int64_t Settled = 4096;

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

class RenderedMusicTest : public DiskAudio {
 protected:
  using DiskAudio::DiskAudio;
  std::string Piece() {
    WriteHeldChord(folder_.Path() / "Music.mid", PassMs);
    return folder_ / "Music.mid";
  }
  std::filesystem::path CacheFolder() const { return folder_.Path() / "cache/kerovan"; }
  // The cache files there are, by name.
  std::vector<std::filesystem::path> CacheFiles() const {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(CacheFolder(), error)) {
      files.push_back(entry.path());
    }
    return files;
  }
  // Opens the piece once and lets its rendering be made.
  void RenderAhead(const std::string& piece) {
    MediaPlayer first(device_);
    first.Open(piece);
    ASSERT_TRUE(AwaitRenderings()) << "the rendering took too long";
  }
  // Plays the piece from its first Play, passes played again from each notification.
  void Loop(MediaPlayer& music, const std::string& piece) {
    music.Open(piece);
    music.onNotify = [&music] { music.Play(); };
    music.Play();
  }
};

TEST_F(RenderedMusicTest, LivePieceTakesItsRenderingAtItsNextStartAndLoopsItToTheSample) {
  MediaPlayer music(device_);
  Loop(music, Piece());
  ASSERT_TRUE(RunLoopUntilHeard(0, 10'000)) << "the music was not heard";
  RunLoop(1000);
  ASSERT_TRUE(AwaitRenderings());
  const std::int64_t restart = FramesMixed();
  music.Stop();
  music.Play();
  RunLoop(1000);
  const std::int64_t end = FramesMixed();
  const Capture out = Finish();

  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0) << "the music was not heard";
  const std::int64_t live = start + Settled;
  const std::int64_t rendered = restart + Settled;
  const double gap = FramesToMs(out.LongestQuiet(start, end, Quiet));
  const double level = out.Rms(rendered, rendered + PassFrames) / out.Rms(live, live + PassFrames);
  std::printf("longest gap %.1f ms; rendered level %.3f of the live one\n", gap, level);
  EXPECT_GT(out.LargestDifference(live, live + PassFrames, 4096), 2)
      << "the piece's first start already played a rendering";
  EXPECT_EQ(out.LargestDifference(rendered, rendered + PassFrames, 8192), 0)
      << "the rendered passes differ: not a loop one pass long";
  EXPECT_LE(gap, 50);
  EXPECT_NEAR(level, 1.0, 0.1) << "the rendering is not as loud as the live piece";
}

TEST_F(RenderedMusicTest, PieceRenderedInAnEarlierRunPlaysItsRenderingFromItsFirstNote) {
  const std::string piece = Piece();
  RenderAhead(piece);
  ASSERT_EQ(CacheFiles().size(), 1u);
  EXPECT_TRUE(CacheFiles()[0].filename().string().starts_with("Music.mid-"));

  MediaPlayer music(device_);
  Loop(music, piece);
  RunLoop(1200);
  const std::int64_t end = FramesMixed();
  const Capture out = Finish();
  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0);
  EXPECT_EQ(out.LargestDifference(start + Settled, start + Settled + 2 * PassFrames, 8192), 0);
  EXPECT_LE(FramesToMs(out.LongestQuiet(start, end, Quiet)), 50);
}

TEST_F(RenderedMusicTest, DamagedOrForeignCacheFileIsMadeAgain) {
  const std::string piece = Piece();
  WriteHeldChord(folder_.Path() / "Other.mid", 300);
  RenderAhead(folder_ / "Other.mid");
  const std::filesystem::path other = CacheFiles().at(0);
  RenderAhead(piece);
  std::filesystem::path made;
  for (const auto& file : CacheFiles()) {
    if (file != other) made = file;
  }
  const std::vector<std::uint8_t> good = ReadBytes(made);
  ASSERT_TRUE(audio::ParseMusicCache(good));

  using Damage = std::function<void(std::vector<std::uint8_t>&)>;
  const struct {
    const char* name;
    Damage damage;
  } cases[] = {
      {"a sample changed", [](auto& bytes) { bytes[bytes.size() / 2] ^= 0x40; }},
      {"cut short", [](auto& bytes) { bytes.resize(bytes.size() / 3); }},
      {"another piece's rendering", [&](auto& bytes) { bytes = ReadBytes(other); }},
  };
  for (const auto& [name, damage] : cases) {
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> bytes = good;
    damage(bytes);
    WriteFile(made, bytes);
    RenderAhead(piece);
    EXPECT_TRUE(ReadBytes(made) == good) << "not made again as it was";
  }
}

// A file that plays for 23 hours in a few dozen bytes: longer than any piece the game loops, so it
// plays live and is never rendered (the rendering alone would need tens of gigabytes).
TEST_F(RenderedMusicTest, PieceLongerThanAnyGameMusicPlaysLiveUnrendered) {
  constexpr std::uint32_t Hours23 = 23u * 3600 * 2 * 96;  // ticks at 96 a quarter, 120 a minute
  const std::vector<std::uint8_t> bytes =
      SmfBytes(96, {{Note(0, true, 60), Note(Hours23, false, 60), EndOfTrack(0)}});
  WriteFile(folder_.Path() / "Long.mid", bytes);
  MediaPlayer music(device_);
  music.Open(folder_ / "Long.mid");
  music.Play();
  ASSERT_TRUE(AwaitRenderings());
  EXPECT_TRUE(RunLoopUntilHeard(0, 5000)) << "the piece is not heard live";
  EXPECT_TRUE(CacheFiles().empty());
}

// Someone else may write into the cache folder: it is neither read nor written, and the piece
// plays live, with one line that says so.
TEST_F(RenderedMusicTest, CacheFolderOthersMayWriteIsNotUsed) {
  const std::string piece = Piece();
  RenderAhead(piece);
  const std::vector<std::filesystem::path> files = CacheFiles();
  ASSERT_EQ(files.size(), 1u);
  std::filesystem::permissions(CacheFolder(), std::filesystem::perms::others_write,
                               std::filesystem::perm_options::add);
  std::filesystem::remove(files[0]);
  testing::internal::CaptureStderr();
  MediaPlayer music(device_);
  music.Open(piece);
  ASSERT_TRUE(AwaitRenderings());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(CacheFiles().empty()) << "a rendering was written into the folder";
  EXPECT_NE(said.find("\"" + CacheFolder().string() +
                      "\" is not used (others may write into the "
                      "folder): the music plays live"),
            std::string::npos)
      << said;
}

// The cache folder's parent is a file.
class UnwritableCacheTest : public RenderedMusicTest {
 protected:
  UnwritableCacheTest() : RenderedMusicTest("not-a-folder") {}
};

TEST_F(UnwritableCacheTest, CacheFolderThatCannotBeWrittenMeansOnlyNoCache) {
  WriteFile(folder_.Path() / "not-a-folder", {'x'});
  const std::string piece = Piece();
  testing::internal::CaptureStderr();
  MediaPlayer music(device_);
  music.Open(piece);
  ASSERT_TRUE(AwaitRenderings());
  music.onNotify = [&music] { music.Play(); };
  music.Play();
  RunLoop(1100);
  const std::string said = testing::internal::GetCapturedStderr();
  const Capture out = Finish();

  EXPECT_EQ(said, "");
  const std::int64_t start = out.FirstSound(0, Quiet);
  ASSERT_GE(start, 0);
  EXPECT_EQ(out.LargestDifference(start + Settled, start + Settled + PassFrames, 8192), 0)
      << "the rendering was not played";
}

}  // namespace
}  // namespace kerovan::test
