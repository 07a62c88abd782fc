// The countdown: after a quiet spell of whole seconds it shows "5" to "1" and then fires the panel in
// the cannon by itself. It counts ticks of the one-second timer, never elapsed time.
#include "core/Game.h"

namespace kerovan {

namespace {
constexpr int32_t IdleStart = 12;
constexpr int32_t IdleTrigger = 8;
constexpr int32_t CountdownStart = 10;
constexpr int32_t FirstShownDigit = 5;
}  // namespace

void Game::Timer2Timer() {
  if (s_.Playing == 1 && s_.IdleRunning == 1) s_.IdleCount -= 1;
  if (s_.IdleCount == IdleTrigger) {
    s_.IdleCount = IdleStart;
    s_.Countdown = CountdownStart;
    s_.IdleRunning = 0;
    s_.CountdownRunning = 1;
  }
  if (s_.CountdownRunning == 1) s_.Countdown -= 1;
  if (s_.Countdown >= 1 && s_.Countdown <= FirstShownDigit) shell_.DrawCountdown(s_.Countdown);
  if (s_.Countdown == 0) {
    shell_.DrawCountdown(0);
    // Fires like a fire key, but silently, and restarts only the quiet-spell counter.
    AdvanceDeck();
    s_.ShotFlying = 1;
    s_.IdleRunning = 1;
  }
}

}  // namespace kerovan
