// The replay tool draws every frame and countdown tick onto its stage as the game does, and `png`
// writes exactly that stage.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/Game.h"
#include "tools/replay/Replay.h"
#include "view/PaintingShell.h"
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

// A shot in flight, and the countdown's "5" written over the last frame.
TEST(ReplayDraw, StageAndPngShowWhatTheGameDraws) {
  const std::string path =
      (std::filesystem::path(testing::TempDir()) / "replay-draw-test.png").string();
  std::ostringstream out;
  Replay replay(out, Options{});
  replay.Start();
  RunLines(replay,
           {"clock 1000", "key Enter", "tick", "key Space", "tick 3", "second 8", "png " + path});

  view::PaintingShell shell(1000);
  Game game(shell);
  game.CreateMainWindow();
  game.FormKeyDown(Key::Enter);
  game.Timer1Timer();
  game.FormKeyDown(Key::Space);
  for (int i = 0; i < 3; ++i) game.Timer1Timer();
  for (int i = 0; i < 8; ++i) game.Timer2Timer();
  ASSERT_EQ(game.State().Countdown, 5);

  ASSERT_NE(replay.Painter(), nullptr);
  EXPECT_TRUE(Pixels(replay.Painter()->Stage()) == Pixels(shell.Painter().Stage()));
  view::SurfacePtr written = view::ReadPng(path.c_str());
  EXPECT_TRUE(Pixels(written.get()) == Pixels(replay.Painter()->Stage()));
  std::remove(path.c_str());
}

TEST(ReplayDraw, NoDrawHasNoStageAndRefusesPng) {
  std::ostringstream out;
  Replay replay(out, Options{.events = false, .draw = false});
  replay.Start();
  EXPECT_EQ(replay.Painter(), nullptr);
  EXPECT_THROW(RunLines(replay, {"tick", "png never-written.png"}), ScriptError);
  EXPECT_FALSE(std::filesystem::exists("never-written.png"));
}

}  // namespace
}  // namespace kerovan::replay
