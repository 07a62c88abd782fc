// The game's random generator and the two shuffles that deal a game. One seed always gives the
// same deck and the same starting rows, so the exact steps matter, including the slight bias of
// taking a 15-bit value modulo the array's length.
#include "core/Game.h"

namespace kerovan {

namespace {
constexpr uint32_t Multiplier = 22695477u;
constexpr int StartOrderExchanges = 1000;
constexpr int DeckExchanges = 100000;
}  // namespace

int32_t NextRandom(uint32_t& state) {
  state = state * Multiplier + 1u;  // wraps modulo 2^32
  return static_cast<int32_t>((state >> 16) & 32767u);
}

void SeedRandom(uint32_t& state, int64_t clockSeconds) {
  state = static_cast<uint32_t>(clockSeconds);
  NextRandom(state);
}

int32_t Game::NextRandom() { return kerovan::NextRandom(s_.RandomState); }

void Game::SeedRandom() { kerovan::SeedRandom(s_.RandomState, shell_.ClockSeconds()); }

namespace {
// A fixed number of exchanges of two drawn places; drawing the same place twice changes nothing.
template <typename Array>
void Exchange(Array& entries, int exchanges, uint32_t& state) {
  const int32_t n = static_cast<int32_t>(entries.size());
  for (int i = 0; i < exchanges; ++i) {
    const int32_t a = NextRandom(state) % n;
    const int32_t b = NextRandom(state) % n;
    const int32_t kept = entries[a];
    entries[a] = entries[b];
    entries[b] = kept;
  }
}
}  // namespace

void Game::ShuffleStartOrder() { Exchange(s_.StartOrder, StartOrderExchanges, s_.RandomState); }

void Game::ShuffleDeck() { Exchange(s_.Deck, DeckExchanges, s_.RandomState); }

}  // namespace kerovan
