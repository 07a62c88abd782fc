// Golden images of whole frames: the title screen, and a playing frame of a fixed game with a
// match flashing and the countdown's "5", drawn by the rules through the stage painter, with the
// colour marks off (the classic picture) and on.
#include <gtest/gtest.h>

#include "Golden.h"
#include "Scenes.h"

namespace kerovan::view {
namespace {

TEST(GoldenTest, TitleScreen) {
  SceneGame scene;
  PlayTitleScene(scene.game);
  ExpectMatchesGolden(scene.painter.Stage(), "title");
}

TEST(GoldenTest, PlayingFrame) {
  SceneGame scene;
  const Game& game = scene.game;
  PlayGameScene(scene.game);
  // The scene shows what it is meant to: burst tiles, a score, the countdown's first digit.
  ASSERT_EQ(game.State().FlashPending, 1);
  ASSERT_EQ(game.State().Score, 200);
  ASSERT_EQ(game.State().Countdown, 5);
  ExpectMatchesGolden(scene.painter.Stage(), "playing");
}

TEST(GoldenTest, PlayingFrameWithColourMarks) {
  SceneGame scene;
  scene.painter.SetColourMarks(true);
  PlayGameScene(scene.game);
  ASSERT_EQ(scene.game.State().FlashPending, 1);
  ExpectMatchesGolden(scene.painter.Stage(), "playing-marks");
}

}  // namespace
}  // namespace kerovan::view
