// The two looping pieces: the calm title music and the lively game music.
#pragma once

#include "Midi.h"

namespace kerovan::sounds {

Piece TitleMusic();  // "Music.mid": F major, 80 beats a minute, 16 bars (48 s)
Piece GameMusic();   // "Sound.mid": A minor, 144 beats a minute, 32 bars (53.3 s)

}  // namespace kerovan::sounds
