// Golden images of whole frames: the title screen, and a playing frame of a fixed game with a
// match flashing and the countdown's "5", drawn by the rules through the stage painter.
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

}  // namespace
}  // namespace kerovan::view
