// Golden images of whole frames: the title screen, and a playing frame of a fixed game with a
// match flashing and the countdown's "5", drawn by the rules through a painting shell.
#include <gtest/gtest.h>

#include "Golden.h"
#include "Scenes.h"

namespace kerovan::view {
namespace {

TEST(GoldenTest, TitleScreen) {
  PaintingShell shell(SceneClock, SceneHighScore);
  Game game(shell);
  PlayTitleScene(game);
  ExpectMatchesGolden(shell.Painter().Stage(), "title");
}

TEST(GoldenTest, PlayingFrame) {
  PaintingShell shell(SceneClock, SceneHighScore);
  Game game(shell);
  PlayGameScene(game);
  // The scene shows what it is meant to: burst tiles, a score, the countdown's first digit.
  ASSERT_EQ(game.State().FlashPending, 1);
  ASSERT_EQ(game.State().Score, 200);
  ASSERT_EQ(game.State().Countdown, 5);
  ExpectMatchesGolden(shell.Painter().Stage(), "playing");
}

}  // namespace
}  // namespace kerovan::view
