// The six sound cues of the game, each synthesized here from oscillators, noise and filters.
#pragma once

#include "Synth.h"
#include "core/Cues.h"

namespace kerovan::sounds {

Samples MakeShot();     // a short bright shot when the cannon fires
Samples MakeClick();    // a soft click when the program ends
Samples MakeStick();    // a firm knock when a panel joins its column
Samples MakeHyu();      // a rising whoosh when a match flashes
Samples MakeFailure();  // a short falling phrase at game over
Samples MakeShift();    // a sliding sweep when an emptied column leaves the board

// The synthesiser of a waveform cue (any cue but the two pieces of music).
Samples MakeCue(Cue cue);

}  // namespace kerovan::sounds
