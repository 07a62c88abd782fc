// The countdown: after a quiet spell of whole seconds it shows "5" to "1" and then fires the panel
// in the cannon by itself. It counts ticks of the one-second timer, never elapsed time.
#include "core/Game.h"
#include "core/Layout.h"

namespace kerovan {

namespace {
constexpr int32_t IdleTrigger = 8;  // the quiet spell ends when the idle count falls to this
}  // namespace

void Game::CountdownTick() {
  if (s_.Playing == 1 && s_.IdleRunning == 1) s_.IdleCount -= 1;
  if (s_.IdleCount == IdleTrigger) {
    s_.IdleCount = IdleStart;
    s_.Countdown = CountdownStart;
    s_.IdleRunning = 0;
    s_.CountdownRunning = 1;
  }
  if (s_.CountdownRunning == 1) s_.Countdown -= 1;
  if (s_.Countdown >= 1 && s_.Countdown <= FirstShownDigit) painter_.DrawCountdown(s_.Countdown);
  if (s_.Countdown == 0) {
    painter_.DrawCountdown(0);
    // Fires like a fire key, but silently, and restarts only the quiet-spell counter.
    AdvanceDeck();
    s_.ShotFlying = 1;
    s_.IdleRunning = 1;
  }
}

}  // namespace kerovan
