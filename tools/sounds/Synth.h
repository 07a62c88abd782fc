// Building blocks of the sound cues: oscillators, noise, filters and envelopes. Everything is
// deterministic, so the generated files are the same on every build.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace kerovan::sounds {

constexpr int SampleRate = 44100;
using Samples = std::vector<float>;  // mono, full scale is 1.0

int SampleCount(double seconds);
double TimeOf(int index);

// A phase-accumulating oscillator: its frequency may change every sample without a click.
class Oscillator {
 public:
  // The sum of sine partials 1, 2, 3 ... with the given amplitudes; partials at or above half
  // the sample rate are left out, so a bright tone never aliases.
  float Partials(double frequency, std::initializer_list<float> amplitudes);
  float Sine(double frequency) { return Partials(frequency, {1.0f}); }

 private:
  double phase_ = 0.0;  // in cycles, 0 to 1
};

// White noise in -1..1 from a fixed seed (xorshift).
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next();

 private:
  std::uint32_t state_;
};

// One-pole low-pass; the cutoff may change every sample.
class LowPass {
 public:
  float Process(float in, double cutoff);

 private:
  float out_ = 0.0f;
};

// A state-variable band-pass; the centre may change every sample. Higher q rings more.
class BandPass {
 public:
  float Process(float in, double centre, double q);

 private:
  float low_ = 0.0f;
  float band_ = 0.0f;
};

// An exponential glide from one frequency to another over a duration, held at the end.
double Glide(double from, double to, double t, double duration);
// A smooth rise from 0 to 1 over a duration (raised cosine), 1 afterwards.
double Rise(double t, double duration);
// Exponential decay with time constant tau.
double Decay(double t, double tau);

// Short fades at both ends, so a cue neither starts nor stops with a click.
void FadeEdges(Samples& samples, double fadeIn, double fadeOut);
// Scales the samples so that their highest absolute value lies at the given level in dBFS.
void NormalizePeak(Samples& samples, double peakDbfs);

}  // namespace kerovan::sounds
