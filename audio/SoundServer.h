// Which of SDL's audio drivers the device asks first: SDL's PipeWire driver when PipeWire serves
// the session's sound, SDL's own order otherwise (and always when the player names a driver).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kerovan::audio {

// True when a PulseAudio server answers within `wait` and names itself as running on PipeWire
// (pipewire-pulse: "PulseAudio (on PipeWire 0.3.65)"). A server is never started for the question;
// with none running the answer is false at once.
bool PipeWireServesSound(std::chrono::milliseconds wait);

// The drivers to try in turn; an empty name is SDL's own choice (SDL_AUDIODRIVER's when it is set,
// its default order otherwise). The PipeWire driver comes first only when no SDL_AUDIODRIVER is set
// and PipeWire serves the sound (asked only then).
std::vector<std::string> AudioDriverOrder();

}  // namespace kerovan::audio
