// The frames the game must show, made without a window by the replay tool's runner (the same rules
// and stage painter): the oracle of the end-to-end tests, and the comparison of the screen with
// them. A new game's deal depends on the clock second of the Enter key, so a test tries the few
// seconds around it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "XServer.h"
#include "core/Keys.h"
#include "tools/replay/Replay.h"

namespace kerovan::testing {

using replay::Replay;

// A run with this clock and stored high score, showing its first title frame.
inline std::unique_ptr<Replay> TitleScreen(int64_t clockSeconds, int32_t highScore) {
  auto run = std::make_unique<Replay>();
  run->SetClock(clockSeconds);
  run->SetStoredHighScore(highScore);
  run->Start();
  run->Ticks(1);
  return run;
}

// A game started by Enter at each second from `first` to `last`, showing its first frame.
inline std::vector<std::unique_ptr<Replay>> StartedGames(int64_t first, int64_t last,
                                                         int32_t highScore) {
  std::vector<std::unique_ptr<Replay>> games;
  for (int64_t second = first; second <= last; ++second) {
    games.push_back(TitleScreen(second, highScore));
    games.back()->PressKey(Key::Enter);
    games.back()->Ticks(1);
  }
  return games;
}

// The stage's pixel as 0xRRGGBB.
uint32_t StagePixel(SDL_Surface* stage, int x, int y);

// The picture equals the stage within `region` (stage coordinates; the picture holds the whole
// client area) but outside `masked` (what the window draws over it there), looking at every
// `step`th pixel of every `step`th row.
bool SameAsStage(const Picture& picture, SDL_Surface* stage, SDL_Rect region, int step = 1,
                 SDL_Rect masked = {});

// The picture shows `stage` with each pixel as a `scale` x `scale` block from (left, top), and
// black everywhere else; the stage's pixels in `masked` are not looked at.
bool ShowsScaled(const Picture& picture, SDL_Surface* stage, int scale, int left, int top,
                 SDL_Rect masked = {});

}  // namespace kerovan::testing
