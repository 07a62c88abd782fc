// A MIDI piece rendered once to PCM with FluidSynth, as the mixer's own MIDI playback would sound
// it (the same soundfont, the same gain at full volume, the device's sample rate), folded into one
// loop: what rings on past the loop point is mixed over the loop's start, so that the loop played
// again and again sounds like the piece looping live, and a pass lasts exactly one loop.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kerovan::audio {

// The longest piece rendered ahead: the game's pieces loop after about a minute, and five minutes
// leaves room for any loop a game plays, while a rendering stays within about 60 MB at 48 kHz (and
// its working buffer twice that). A longer file plays live.
constexpr std::int64_t MaxRenderedMicros = std::int64_t{5} * 60 * 1'000'000;

// The FluidSynth gain of the mixer's MIDI playback at full music volume.
constexpr float MixerMidiGain = 1.2f;

struct Rendering {
  int rate = 0;
  std::vector<std::int16_t> samples;  // stereo frames, left then right

  std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
  bool operator==(const Rendering&) const = default;
};

// A piece's loop as a player plays it: 16-bit stereo frames at `rate`, in memory that `holder`
// keeps (a rendering just made, or a cache file mapped read-only) for as long as the loop is kept.
struct LoopPcm {
  int rate = 0;
  std::span<const std::int16_t> samples;
  std::shared_ptr<const void> holder;

  std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size() / 2); }
  // The same frames at the same rate, wherever they are held.
  bool operator==(const Rendering& rendering) const {
    return rate == rendering.rate && std::ranges::equal(samples, rendering.samples);
  }
};

// The rendering's frames, held by the loop from now on.
LoopPcm HoldRendering(Rendering rendering);

// The piece's length in frames at `rate`, to the nearest frame.
std::int64_t LoopFrames(std::int64_t lengthMicros, int rate);

// Renders one pass of `midi` and the sound that rings on after it, and folds that into `loopFrames`
// frames. Nothing when FluidSynth cannot load the soundfont or the piece, or when `cancelled` turns
// true on the way (it is checked every few milliseconds of work). Uses only libfluidsynth, so it
// may run on any thread.
std::optional<Rendering> RenderMidi(std::span<const std::uint8_t> midi,
                                    const std::string& soundFont, int rate, std::int64_t loopFrames,
                                    const std::atomic<bool>& cancelled);

// Folds interleaved stereo float frames into `loopFrames` frames (frame f gets every frame
// f + k * loopFrames added to it; a shorter input is padded with silence) and converts them to
// 16 bits, clipping at full scale.
std::vector<std::int16_t> FoldIntoLoop(std::span<const float> stereo, std::int64_t loopFrames);

// The synthesiser's version, as the library reports it: a rendering belongs to one version.
std::string SynthVersion();

}  // namespace kerovan::audio
