// The frames the game must show, made by the same rules and painter without a window: the oracle
// of the end-to-end tests. A new game's deal depends on the clock second of the Enter key, so a
// test tries the few seconds around it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "XServer.h"
#include "core/Game.h"
#include "view/PaintingShell.h"

namespace kerovan::testing {

class Replay {
 public:
  // Start-up and the title frame, with the clock and the stored high score given.
  Replay(int64_t clockSeconds, int32_t highScore) : shell_(clockSeconds, highScore), game_(shell_) {
    game_.CreateMainWindow();
    game_.Timer1Timer();
  }

  void Key(uint16_t key) { game_.FormKeyDown(key); }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) game_.Timer1Timer();
  }
  const GameState& State() const { return game_.State(); }
  SDL_Surface* Stage() { return shell_.Painter().Stage(); }

 private:
  view::PaintingShell shell_;
  Game game_;
};

// A game started by Enter at each second from `first` to `last`, showing its first frame.
inline std::vector<std::unique_ptr<Replay>> StartedGames(int64_t first, int64_t last,
                                                         int32_t highScore) {
  std::vector<std::unique_ptr<Replay>> games;
  for (int64_t second = first; second <= last; ++second) {
    games.push_back(std::make_unique<Replay>(second, highScore));
    games.back()->Key(Key::Enter);
    games.back()->Ticks(1);
  }
  return games;
}

inline uint32_t StagePixel(SDL_Surface* stage, int x, int y) {
  auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(stage->pixels) +
                                                y * stage->pitch);
  return row[x] & 0xFFFFFF;
}

// The picture equals the stage within `region` (stage coordinates; the picture holds the whole
// client area).
inline bool SameAsStage(const Picture& picture, SDL_Surface* stage, SDL_Rect region) {
  for (int y = region.y; y < region.y + region.h; ++y) {
    for (int x = region.x; x < region.x + region.w; ++x) {
      if (picture.At(x, y) != StagePixel(stage, x, y)) return false;
    }
  }
  return true;
}

}  // namespace kerovan::testing
