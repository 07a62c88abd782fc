// The six cues. Each is built sample by sample, faded at its edges and set to a peak level measured
// against the music as the mixer plays it (docs/sounds.md): a cue's loudest moment matches the
// music's loud moments, so it is heard without drowning the music, and a cue's peak plus the
// music's stays below full scale. The sustained cues (failure, shift) peak lower for that reason.
#include "Cues.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace kerovan::sounds {

Samples MakeShot() {
  Samples out(SampleCount(0.20));
  Oscillator tone;
  Noise noise(0x5407u);
  BandPass hiss;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const double pitch = Glide(1900.0, 480.0, t, 0.16);
    const double body = tone.Partials(pitch, {1.0f, 0.55f, 0.35f, 0.2f, 0.12f});
    const double burst = hiss.Process(noise.Next(), 5000.0, 0.8) * Decay(t, 0.010);
    out[i] = static_cast<float>(Rise(t, 0.002) * (body * Decay(t, 0.045) + 0.9 * burst));
  }
  FadeEdges(out, 0.0005, 0.02);
  NormalizePeak(out, -7.0);
  return out;
}

Samples MakeClick() {
  Samples out(SampleCount(0.06));
  Oscillator tick;
  Oscillator body;
  Noise noise(0xC11Cu);
  LowPass soften;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const double high = tick.Sine(Glide(1700.0, 1200.0, t, 0.01)) * Decay(t, 0.005);
    const double low = body.Sine(520.0) * Decay(t, 0.012) * 0.7;
    const double air = soften.Process(noise.Next(), 2500.0) * Decay(t, 0.003);
    out[i] = static_cast<float>(Rise(t, 0.0015) * (high + low + air));
  }
  FadeEdges(out, 0.0005, 0.01);
  NormalizePeak(out, -14.0);
  return out;
}

Samples MakeStick() {
  Samples out(SampleCount(0.22));
  Oscillator thump;
  Oscillator knock;
  Noise noise(0x571Cu);
  BandPass snap;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const double low = thump.Sine(Glide(240.0, 95.0, t, 0.07)) * Decay(t, 0.055);
    const double wood = knock.Partials(Glide(950.0, 780.0, t, 0.03), {1.0f, 0.3f}) * Decay(t, 0.02);
    const double crack = snap.Process(noise.Next(), 2600.0, 1.5) * Decay(t, 0.005);
    out[i] = static_cast<float>(Rise(t, 0.001) * (low + 0.4 * wood + 0.8 * crack));
  }
  FadeEdges(out, 0.0005, 0.03);
  NormalizePeak(out, -7.0);
  return out;
}

Samples MakeHyu() {
  constexpr double Length = 0.70;
  constexpr double Swell = 0.42;  // the whoosh peaks here, then falls away
  Samples out(SampleCount(Length));
  Oscillator voice;
  Noise noise(0x4E0u);
  BandPass air;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const double centre = Glide(350.0, 5200.0, t, 0.6);
    const double whoosh = air.Process(noise.Next(), centre, 2.5);
    const double glide = voice.Partials(Glide(280.0, 1250.0, t, 0.6), {1.0f, 0.25f});
    const double swell = t < Swell ? Rise(t, Swell) : Decay(t - Swell, 0.08);
    out[i] = static_cast<float>(swell * (whoosh + 0.18 * glide));
  }
  FadeEdges(out, 0.002, 0.05);
  NormalizePeak(out, -7.0);
  return out;
}

namespace {

// One note of the failure phrase: a soft reed-like tone that may sag in pitch and waver.
void AddReedNote(Samples& out, double start, double length, double pitch, double sag,
                 double release) {
  Oscillator reed;
  LowPass mellow;
  const int first = SampleCount(start);
  const int count = SampleCount(length);
  for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const double vibrato = 1.0 + 0.012 * std::sin(2.0 * std::numbers::pi * 5.5 * t) * Rise(t, 0.2);
    const double frequency = Glide(pitch, pitch * sag, t, length) * vibrato;
    const double tone = reed.Partials(frequency, {1.0f, 0.0f, 0.4f, 0.0f, 0.2f, 0.0f, 0.1f});
    const double envelope =
        Rise(t, 0.015) * Rise(length - t, release) * (0.75 + 0.25 * Decay(t, 0.1));
    out[first + i] +=
        static_cast<float>(mellow.Process(static_cast<float>(tone), 2200.0) * envelope);
  }
}

}  // namespace

Samples MakeFailure() {
  Samples out(SampleCount(1.30));
  AddReedNote(out, 0.00, 0.20, 493.88, 1.0, 0.04);  // B4
  AddReedNote(out, 0.21, 0.20, 392.00, 1.0, 0.04);  // G4
  AddReedNote(out, 0.42, 0.20, 329.63, 1.0, 0.04);  // E4
  AddReedNote(out, 0.63, 0.66, 311.13, 0.89, 0.4);  // D#4 sagging towards C#4, dying away
  FadeEdges(out, 0.001, 0.03);
  NormalizePeak(out, -13.5);
  return out;
}

Samples MakeShift() {
  constexpr double Length = 0.48;
  Samples out(SampleCount(Length));
  Oscillator slide;
  Noise noise(0x5F1Fu);
  BandPass swish;
  for (int i = 0; i < static_cast<int>(out.size()); ++i) {
    const double t = TimeOf(i);
    const double pitch = Glide(900.0, 300.0, t, 0.42);
    const double tone = slide.Partials(pitch, {1.0f, 0.0f, 0.11f, 0.0f, 0.04f});
    const double brush = swish.Process(noise.Next(), Glide(3200.0, 700.0, t, 0.42), 0.8);
    const double envelope = Rise(t, 0.03) * Rise(Length - t, 0.12);
    out[i] = static_cast<float>(envelope * (tone + 0.35 * brush));
  }
  FadeEdges(out, 0.001, 0.02);
  NormalizePeak(out, -13.0);
  return out;
}

Samples MakeCue(Cue cue) {
  switch (cue) {
    case Cue::ShotCue:
      return MakeShot();
    case Cue::ClickCue:
      return MakeClick();
    case Cue::StickCue:
      return MakeStick();
    case Cue::HyuCue:
      return MakeHyu();
    case Cue::FailureCue:
      return MakeFailure();
    case Cue::ShiftCue:
      return MakeShift();
    case Cue::GameMusic:
    case Cue::TitleMusic:
      break;
  }
  throw std::logic_error(std::string(CueName(cue)) + " is music, not a waveform cue");
}

}  // namespace kerovan::sounds
