// Two fixed scenes of the game for the golden images and the screenshots: the title screen, and
// a game in progress from a fixed seed with a match flashing and the countdown showing "5".
#pragma once

#include <cstdint>
#include <utility>

#include "core/Game.h"
#include "core/SilentShell.h"
#include "view/StagePainter.h"

namespace kerovan::view {

constexpr int64_t SceneClock = 1700000000;  // seeds the deal
constexpr int32_t SceneHighScore = 12300;

// The rules drawing onto a stage, with the scenes' clock and stored high score.
struct SceneGame {
  SilentShell shell{SceneClock, SceneHighScore};
  StagePainter painter;
  Game game{shell, painter};
};

inline void PlayTitleScene(Game& game) {
  game.CreateMainWindow();
  game.FrameTick();
}

// Keys, each followed by twelve frames, then the frames up to the one that marks the second
// match; then eight countdown ticks without a fire, which write "5" over that frame.
inline void PlayGameScene(Game& game) {
  PlayTitleScene(game);
  game.KeyDown(Key::Enter);
  const char script[] = "RRLFFFRFF";
  for (int step = 0; script[step] != '\0'; ++step) {
    const char key = script[step];
    game.KeyDown(key == 'F' ? Key::Space : key == 'L' ? Key::Left : Key::Right);
    const int frames = script[step + 1] == '\0' ? 7 : 12;
    for (int frame = 0; frame < frames; ++frame) game.FrameTick();
  }
  for (int tick = 0; tick < 8; ++tick) game.CountdownTick();
}

}  // namespace kerovan::view
