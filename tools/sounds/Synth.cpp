// Oscillators, noise, filters and envelopes of the sound cues.
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kerovan::sounds {

namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;
}

int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * SampleRate)); }

double TimeOf(int index) { return static_cast<double>(index) / SampleRate; }

float Oscillator::Partials(double frequency, std::initializer_list<float> amplitudes) {
  double sum = 0.0;
  int partial = 1;
  for (float amplitude : amplitudes) {
    // Partials rise in frequency, so the first one at or above 22050 Hz ends the loop: at 6000 Hz
    // the third (18000) still sounds and the fourth (24000) does not.
    if (frequency * partial >= SampleRate / 2.0) break;
    sum += amplitude * std::sin(TwoPi * phase_ * partial);
    ++partial;
  }
  phase_ += frequency / SampleRate;
  // Dropping whole cycles leaves the sine of every integer partial unchanged and keeps the phase
  // small, so precision holds over a long cue.
  phase_ -= std::floor(phase_);
  return static_cast<float>(sum);
}

float Noise::Next() {
  // Zero maps to itself here, so the seed must be non-zero; no other state ever reaches zero.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ / 2147483648.0 - 1.0);
}

float LowPass::Process(float in, double cutoff) {
  const double a = 1.0 - std::exp(-TwoPi * cutoff / SampleRate);
  out_ += static_cast<float>(a * (in - out_));
  return out_;
}

float BandPass::Process(float in, double centre, double q) {
  // The cap at a sixth of the sample rate (7350 Hz) gives 2 sin(pi/6) = 1, so f stays at or below
  // 1 and the feedback does not run away.
  const double f =
      2.0 * std::sin(std::numbers::pi * std::min(centre, SampleRate / 6.0) / SampleRate);
  const float high = in - low_ - static_cast<float>(band_ / q);
  band_ += static_cast<float>(f * high);
  low_ += static_cast<float>(f * band_);
  return band_;
}

double Glide(double from, double to, double t, double duration) {
  // Equal times give equal ratios: from 200 to 800 the halfway point is 400, not 500. Both ends
  // must be non-zero and of the same sign.
  const double progress = std::clamp(t / duration, 0.0, 1.0);
  return from * std::pow(to / from, progress);
}

double Rise(double t, double duration) {
  // This return also keeps a zero duration out of the division below.
  if (t >= duration) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * t / duration);
}

double Decay(double t, double tau) { return std::exp(-t / tau); }

void FadeEdges(Samples& samples, double fadeIn, double fadeOut) {
  const int count = static_cast<int>(samples.size());
  // Each fade is cut to the cue's length; in a short cue the two overlap and their gains multiply.
  const int in = std::min(count, SampleCount(fadeIn));
  const int out = std::min(count, SampleCount(fadeOut));
  for (int i = 0; i < in; ++i) samples[i] *= static_cast<float>(Rise(i, in));
  for (int i = 0; i < out; ++i) samples[count - 1 - i] *= static_cast<float>(Rise(i, out));
}

void NormalizePeak(Samples& samples, double peakDbfs) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  // Silence has no peak to scale and would divide by zero.
  if (peak == 0.0f) return;
  const float gain = static_cast<float>(std::pow(10.0, peakDbfs / 20.0) / peak);
  for (float& s : samples) s *= gain;
}

}  // namespace kerovan::sounds
