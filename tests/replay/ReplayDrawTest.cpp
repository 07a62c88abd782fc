// The replay tool draws every frame and countdown tick onto its stage as the game does: a script
// of the golden playing scene ends on exactly the committed golden picture, and `png` writes
// exactly that stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/replay/Replay.h"
#include "view/Png.h"

namespace kerovan::replay {
namespace {

// The colours only: the unused byte of an XRGB pixel may hold anything.
std::vector<uint32_t> Pixels(SDL_Surface* surface) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    const uint32_t* row = view::PixelRow(surface, y);
    for (int x = 0; x < surface->w; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
  }
  return pixels;
}

void RunLines(Replay& replay, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (auto step = ParseLine(line)) replay.Run(*step);
  }
}

// The golden playing scene (tests/view/Scenes.h) as a script: a stored high score of 12300, keys
// each followed by twelve frames (seven after the last), then eight countdown ticks that write "5"
// over the frame with a match flashing.
TEST(ReplayDraw, TheGoldenSceneEndsOnTheGoldenPicture) {
  const std::string path =
      (std::filesystem::path(testing::TempDir()) / "replay-draw-test.png").string();
  Replay replay;
  replay.SetStoredHighScore(12300);
  replay.Start();
  RunLines(replay, {"clock 1700000000", "tick", "key Enter"});
  const std::string keys = "RRLFFFRFF";
  for (size_t i = 0; i < keys.size(); ++i) {
    const char key = keys[i];
    RunLines(replay, {key == 'F'   ? "key Space"
                      : key == 'L' ? "key Left"
                                   : "key Right",
                      i + 1 == keys.size() ? "tick 7" : "tick 12"});
  }
  RunLines(replay, {"second 8", "png " + path});
  ASSERT_EQ(replay.State().Countdown, 5);
  ASSERT_EQ(replay.State().FlashPending, 1);

  ASSERT_NE(replay.Stage(), nullptr);
  view::SurfacePtr golden = view::ReadPng(KEROVAN_GOLDEN_DIR "/playing.png");
  EXPECT_TRUE(Pixels(replay.Stage()) == Pixels(golden.get()))
      << "the replay's stage differs from tests/view/golden/playing.png";
  view::SurfacePtr written = view::ReadPng(path.c_str());
  EXPECT_TRUE(Pixels(written.get()) == Pixels(replay.Stage())) << "png wrote another picture";
  std::remove(path.c_str());
}

TEST(ReplayDraw, NoDrawHasNoStageAndRefusesPng) {
  Replay replay(Options{.events = false, .draw = false});
  replay.Start();
  EXPECT_EQ(replay.Stage(), nullptr);
  EXPECT_THROW(RunLines(replay, {"tick", "png never-written.png"}), ScriptError);
  EXPECT_FALSE(std::filesystem::exists("never-written.png"));
}

}  // namespace
}  // namespace kerovan::replay
