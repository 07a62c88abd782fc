// Rendering a MIDI piece with libfluidsynth, and folding its ringing tail into the loop.
#include "audio/MusicRendering.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kerovan::audio {
namespace {

// Synthesises a MIDI piece offline and turns it into a loop that can repeat without a gap.
// RenderMidi pulls fixed-size blocks into one growing float buffer, past the loop point until the
// ringing dies away, and FoldIntoLoop adds the overhang to the start and converts to 16 bits.
// HoldRendering then gives the samples shared ownership for playing. Each rendering builds its own
// synthesiser, so calls share no state here.
constexpr int BlockFrames = 4096;
// After the last pass ends, rendering goes on until a block stays below this (about -90 dBFS) ...
constexpr float TailSilence = 1.0f / 32768.0f;
// ... but never for longer than this: a held note that never stops is cut here.
constexpr int MaxTailSeconds = 30;

template <typename T, void (*Delete)(T*)>
struct Deleter {
  void operator()(T* p) const { Delete(p); }
};
using Settings =
    std::unique_ptr<fluid_settings_t, Deleter<fluid_settings_t, delete_fluid_settings>>;
using Synth = std::unique_ptr<fluid_synth_t, Deleter<fluid_synth_t, delete_fluid_synth>>;
using Player = std::unique_ptr<fluid_player_t, Deleter<fluid_player_t, delete_fluid_player>>;

// Appends `frames` frames of the synthesiser's output; false when it fails.
bool RenderBlock(fluid_synth_t* synth, int frames, std::vector<float>& out) {
  const std::size_t at = out.size();
  // Resizing may move the buffer, so the block's address is taken only afterwards.
  out.resize(at + 2 * static_cast<std::size_t>(frames));
  float* block = out.data() + at;
  // Both channels write into the same block, left from offset 0 and right from 1, each with stride
  // 2, which interleaves them.
  return fluid_synth_write_float(synth, frames, block, 0, 2, block, 1, 2) == FLUID_OK;
}

float Peak(std::span<const float> samples) {
  float peak = 0;
  for (float sample : samples) peak = std::max(peak, std::abs(sample));
  return peak;
}

}  // namespace

LoopPcm HoldRendering(Rendering rendering) {
  // The samples reach their final place before the span is taken; the holder keeps them alive.
  auto held = std::make_shared<const Rendering>(std::move(rendering));
  return LoopPcm{held->rate, held->samples, held};
}

std::int64_t LoopFrames(std::int64_t lengthMicros, int rate) {
  // Adding half the divisor rounds to nearest: 11 microseconds at 48000 Hz is 0.528 frames and
  // gives 1.
  return (lengthMicros * rate + 500'000) / 1'000'000;
}

std::optional<Rendering> RenderMidi(std::span<const std::uint8_t> midi,
                                    const std::string& soundFont, int rate, std::int64_t loopFrames,
                                    const std::atomic<bool>& cancelled) {
  // Declaration order matters: the player is destroyed first, then the synthesiser, then the
  // settings it was made from.
  Settings settings(new_fluid_settings());
  if (!settings) return std::nullopt;
  fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
  Synth synth(new_fluid_synth(settings.get()));
  if (!synth || fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
    return std::nullopt;
  }
  fluid_synth_set_gain(synth.get(), MixerMidiGain);
  Player player(new_fluid_player(synth.get()));
  if (!player || fluid_player_add_mem(player.get(), midi.data(), midi.size()) != FLUID_OK ||
      fluid_player_play(player.get()) != FLUID_OK) {
    return std::nullopt;
  }

  std::vector<float> stereo;
  stereo.reserve(2 * static_cast<std::size_t>(loopFrames + rate * 10));
  const std::int64_t maxFrames = loopFrames + std::int64_t{MaxTailSeconds} * rate;
  for (std::int64_t done = 0; done < maxFrames; done += BlockFrames) {
    if (cancelled) return std::nullopt;
    if (!RenderBlock(synth.get(), BlockFrames, stereo)) return std::nullopt;
    // Tests the block's start, so silence inside the loop never ends the rendering: with 10000
    // loop frames, the block at 12288 is the first that can.
    const bool pastTheLoop = done >= loopFrames;
    if (pastTheLoop && Peak(std::span(stereo).last(2 * BlockFrames)) < TailSilence) break;
  }
  return Rendering{rate, FoldIntoLoop(stereo, loopFrames)};
}

std::vector<std::int16_t> FoldIntoLoop(std::span<const float> stereo, std::int64_t loopFrames) {
  const auto loopSamples = 2 * static_cast<std::size_t>(std::max<std::int64_t>(loopFrames, 0));
  std::vector<float> sum(loopSamples, 0.0f);
  // Must return before the modulo below, which would divide by zero.
  if (loopSamples == 0) return {};
  for (std::size_t i = 0; i < stereo.size(); ++i) sum[i % loopSamples] += stereo[i];
  std::vector<std::int16_t> samples(loopSamples);
  for (std::size_t i = 0; i < loopSamples; ++i) {
    // Clamping precedes the cast, which is undefined out of range: a sum of 1.5 becomes 49151,
    // then 32767.
    const float scaled = std::clamp(std::round(sum[i] * 32767.0f), -32768.0f, 32767.0f);
    samples[i] = static_cast<std::int16_t>(scaled);
  }
  return samples;
}

std::string SynthVersion() { return std::string("FluidSynth ") + fluid_version_str(); }

}  // namespace kerovan::audio
