// What the window shows over the stage: the pause dims every pixel to half and centres "PAUSE" over
// the play field; the volume indicator lights a step per level, greys them when muted, and
// covers only its own area; the stage itself is never touched; and a window that shows only the
// rows it is told about ends up showing exactly the overlays over the latest stage, as they
// appear, change and go. A golden image fixes the pause picture's look.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Golden.h"
#include "Scenes.h"
#include "view/WindowOverlay.h"

namespace kerovan::view {
namespace {

constexpr SDL_Rect WholeStage{0, 0, StageWidth, StageHeight};
constexpr int Steps = 10;

std::vector<uint32_t> Pixels(SDL_Surface* surface) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    pixels.insert(pixels.end(), PixelRow(surface, y), PixelRow(surface, y) + surface->w);
  }
  return pixels;
}

bool Inside(const SDL_Rect& rect, int x, int y) {
  const SDL_Point point{x, y};
  return SDL_PointInRect(&point, &rect);
}

int Count(SDL_Surface* picture, const SDL_Rect& area, Rgb colour) {
  int count = 0;
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) count += PixelAt(picture, x, y) == colour;
  }
  return count;
}

TEST(WindowOverlay, ThePauseDimsEveryPixelToHalfAndCentresItsWordOverThePlayField) {
  SceneGame scene;
  PlayGameScene(scene.game);
  SDL_Surface* stage = scene.painter.Stage();
  const std::vector<uint32_t> before = Pixels(stage);
  WindowOverlay overlay;
  EXPECT_EQ(overlay.Picture(stage, WholeStage, false), stage)
      << "nothing shows, yet a copy is shown";
  SDL_Surface* picture = overlay.Picture(stage, WholeStage, true);
  ASSERT_NE(picture, stage);
  EXPECT_EQ(Pixels(stage), before) << "the pause was drawn into the stage";

  // Every pixel is the stage's at half brightness, but those of the word, which lie together.
  int left = StageWidth, right = -1, top = StageHeight, bottom = -1;
  for (int y = 0; y < StageHeight; ++y) {
    for (int x = 0; x < StageWidth; ++x) {
      const Rgb was = PixelAt(stage, x, y);
      const Rgb shown = PixelAt(picture, x, y);
      if (shown == Rgb{uint8_t(was.r / 2), uint8_t(was.g / 2), uint8_t(was.b / 2)}) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, left) << "no word over the dimmed stage";
  const SDL_Rect field = PlayField();
  EXPECT_NEAR((left + right) / 2.0, field.x + field.w / 2.0, 4);
  EXPECT_NEAR((top + bottom) / 2.0, field.y + field.h / 2.0, 12);
  EXPECT_GT(right - left, 150) << "the word is too small to read";
  EXPECT_LT(right - left, field.w / 2);
  ExpectMatchesGolden(picture, "playing-paused");
}

// More steps light up at each level; muted, the same steps show grey and none lit; nothing
// outside the indicator's area differs from the stage.
TEST(WindowOverlay, TheVolumeIndicatorLightsAStepPerLevelAndGreysThemWhenMuted) {
  SceneGame scene;
  PlayGameScene(scene.game);
  SDL_Surface* stage = scene.painter.Stage();
  WindowOverlay overlay;
  int lastLit = -1;
  for (int level = 0; level <= Steps; ++level) {
    SCOPED_TRACE(level);
    overlay.ShowVolume(level, Steps, false);
    SDL_Surface* picture = overlay.Picture(stage, WholeStage, false);
    const SDL_Rect area = overlay.VolumeArea();
    const int lit = Count(picture, area, Colour::Lime);
    EXPECT_EQ(level == 0, lit == 0);
    EXPECT_GT(lit, lastLit);
    if (level > 0) {
      EXPECT_EQ(lit % level, 0) << "the steps are not all alike";
    }
    lastLit = lit;
    overlay.ShowVolume(level, Steps, true);
    picture = overlay.Picture(stage, area, false);
    EXPECT_EQ(Count(picture, area, Colour::Lime), 0) << "a lit step while muted";
    EXPECT_EQ(Count(picture, area, Colour::Green), lit) << "muted, the level is not shown dimmed";
    for (int y = 0; y < StageHeight; ++y) {
      for (int x = 0; x < StageWidth; ++x) {
        if (Inside(area, x, y)) continue;
        ASSERT_EQ(PixelAt(picture, x, y), PixelAt(stage, x, y)) << "at " << x << ", " << y;
      }
    }
  }
  const SDL_Rect area = overlay.VolumeArea();
  const SDL_Rect field = PlayField();
  EXPECT_TRUE(SDL_HasIntersection(&area, &WholeStage));
  EXPECT_GE(area.x, field.x);
  EXPECT_LE(area.x + area.w, field.x + field.w);
}

// The window of the main window: it copies only the rows it is told about, from the picture the
// overlay gives for them.
class RowWindow {
 public:
  void Show(WindowOverlay& overlay, SDL_Surface* stage, const SDL_Rect& area, bool paused) {
    SDL_Surface* picture = overlay.Picture(stage, area, paused);
    for (int y = area.y; y < area.y + area.h; ++y) {
      std::memcpy(&pixels_[static_cast<size_t>(y * StageWidth)], PixelRow(picture, y),
                  StageWidth * sizeof(uint32_t));
    }
  }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  std::vector<uint32_t> pixels_ = std::vector<uint32_t>(StageWidth * StageHeight);
};

// A game plays on while the overlays come and go; after every frame the window, told only the
// stage's changes and each overlay's area as it appears, changes or goes, shows what a full
// composition of the latest stage shows.
// A panel of the score table shows whole, centred over the stage, with the stage untouched around
// it and under it once it goes.
TEST(WindowOverlay, APanelShowsCentredOverTheStageAndGoesWithoutATrace) {
  SceneGame scene;
  PlayGameScene(scene.game);
  SDL_Surface* stage = scene.painter.Stage();
  const std::vector<uint32_t> before = Pixels(stage);
  WindowOverlay overlay;
  EXPECT_EQ(overlay.PanelArea().w, 0) << "a panel before any was shown";
  SurfacePtr panel = MakeSurface(300, 100, "panel");
  SDL_FillRect(panel.get(), nullptr, PixelOf(Colour::Blue));
  overlay.ShowPanel(std::move(panel));
  const SDL_Rect area = overlay.PanelArea();
  EXPECT_EQ(area.x, (StageWidth - 300) / 2);
  EXPECT_EQ(area.y, (StageHeight - 100) / 2);
  EXPECT_EQ(area.w, 300);
  EXPECT_EQ(area.h, 100);
  SDL_Surface* picture = overlay.Picture(stage, WholeStage, false);
  ASSERT_NE(picture, stage);
  EXPECT_EQ(Count(picture, area, Colour::Blue), 300 * 100);
  for (int y = 0; y < StageHeight; ++y) {
    for (int x = 0; x < StageWidth; ++x) {
      if (Inside(area, x, y)) continue;
      ASSERT_EQ(PixelRow(picture, y)[x], PixelRow(stage, y)[x]) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixels(stage), before) << "the panel was drawn into the stage";
  overlay.HidePanel();
  EXPECT_EQ(overlay.PanelArea().w, 0);
  EXPECT_EQ(overlay.Picture(stage, WholeStage, false), stage);
}

TEST(WindowOverlay, AWindowToldOnlyTheChangesShowsTheOverlaysOverTheLatestStage) {
  SceneGame scene;
  PlayTitleScene(scene.game);
  scene.game.KeyDown(Key::Enter);
  WindowOverlay overlay;
  WindowOverlay reference;
  RowWindow window;
  window.Show(overlay, scene.painter.Stage(), WholeStage, false);
  scene.painter.TakeChangedArea();
  int level = 0;
  bool muted = false;
  bool paused = false;
  for (int frame = 0; frame < 160; ++frame) {
    SCOPED_TRACE(frame);
    // An overlay that appears, changes or goes asks for its area; the pause for all of it.
    SDL_Rect area{};
    auto ask = [&](const SDL_Rect& overlayArea) { SDL_UnionRect(&area, &overlayArea, &area); };
    if (frame % 40 == 10) {
      level = frame / 16;
      muted = frame % 80 == 10;
      overlay.ShowVolume(level, Steps, muted);
      ask(overlay.VolumeArea());
    }
    if (frame % 40 == 30) {
      overlay.HideVolume();
      ask(overlay.VolumeArea());
    }
    if (frame == 50 || frame == 120) {
      paused = frame == 50;
      ask(overlay.PauseArea());
    }
    if (!paused) {
      if (frame % 7 == 0) scene.game.KeyDown(frame % 14 == 0 ? Key::Space : Key::Left);
      scene.game.FrameTick();
    }
    SDL_Surface* stage = scene.painter.Stage();
    const SDL_Rect changed = scene.painter.TakeChangedArea();
    SDL_UnionRect(&area, &changed, &area);
    if (!SDL_RectEmpty(&area)) window.Show(overlay, stage, area, paused);

    reference.HideVolume();
    if (overlay.VolumeShown()) reference.ShowVolume(level, Steps, muted);
    ASSERT_EQ(window.Pixels(), Pixels(reference.Picture(stage, WholeStage, paused)));
  }
}

}  // namespace
}  // namespace kerovan::view
