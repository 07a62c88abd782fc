// The one audio device of the run and the plumbing the players share: mixer channels of their own,
// the soundfont for MIDI, the pause and the master volume, the clock that times the music's passes,
// and the event that carries a player's notification to the message loop.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>

namespace kerovan::audio {

// Why a notification event was posted.
enum class NoteKind : std::int32_t {
  ChannelEnded = 1,  // a mixer channel's playback ended or was halted (from the mixer's callback)
  PassEnded = 2,     // a MIDI piece reached its end (from the timer set by its length)
  Stopped = 3,       // a command stopped or replaced a MIDI playback
  LookedUp = 4,      // the cache has been looked at for a MIDI piece's rendering
};

// The rate the device is asked for; it may open at another (MixerRate tells).
constexpr int RequestedRate = 44100;
// How long a mixed buffer takes to play: a sound started now is heard from the next buffer on.
constexpr double BufferSeconds = 512.0 / RequestedRate;

using Micros = std::chrono::microseconds;
// A monotonic clock for the music's passes.
Micros Now();

// True while a mixer is open on a device.
bool MixerOpen();
// The open mixer's sample rate, and whether its output is 16-bit stereo (as a rendering is).
int MixerRate();
bool MixerTakesRenderings();
// Opens the device on first use, so that players can be opened in any order.
void EnsureAudio();

// While paused, and since when: a playback started now waits, silent, for the resume.
bool Paused();
Micros PausedAt();

// A mixer channel for the player with this id alone; its end is reported for that player.
int AcquireChannel(int playerId);
void ReleaseChannel(int channel);

// The General MIDI soundfont handed to FluidSynth, or nullptr when none is installed.
const char* SoundFontPath();

Uint32 PlayerEventType();
// Safe from any thread: the audio thread, a timer thread or the main one.
void PostNote(int playerId, NoteKind kind, std::uint32_t serial);

}  // namespace kerovan::audio
