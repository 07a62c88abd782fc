// Sliding the cue's loudest part along the capture.
#include "SoundMatch.h"

#include <algorithm>
#include <cmath>

namespace kerovan::testing {

// The cue is scanned in steps of 256 samples for its most energetic stretch, the earliest winning
// a tie; FindCue then scores that stretch alone at each start in the range.
size_t LoudestPart(const std::vector<float>& cue, size_t length) {
  size_t best = 0;
  double bestEnergy = -1;
  for (size_t at = 0; at + length <= cue.size(); at += 256) {
    double energy = 0;
    for (size_t k = at; k < at + length; ++k) energy += double{cue[k]} * cue[k];
    if (energy > bestEnergy) {
      bestEnergy = energy;
      best = at;
    }
  }
  return best;
}

Match FindCue(const std::vector<float>& capture, const std::vector<float>& cue, int64_t from,
              int64_t to) {
  const size_t length = std::min<size_t>(cue.size(), 4096);
  const size_t part = LoudestPart(cue, length);
  const float* wanted = &cue[part];
  double cueEnergy = 0;
  for (size_t k = 0; k < length; ++k) cueEnergy += double{wanted[k]} * wanted[k];
  Match best;
  from = std::max<int64_t>(from, 0);
  // The stretch begins part frames after at, so this limit keeps its end inside the capture.
  to = std::min<int64_t>(to, static_cast<int64_t>(capture.size() - length - part));
  for (int64_t at = from; at < to; ++at) {
    double dot = 0, energy = 0;
    const float* window = &capture[static_cast<size_t>(at) + part];
    for (size_t k = 0; k < length; ++k) {
      dot += double{window[k]} * wanted[k];
      energy += double{window[k]} * window[k];
    }
    const double correlation = energy > 0 ? dot / std::sqrt(cueEnergy * energy) : 0;
    // A clean copy at half volume still correlates at 1, with level 0.5; when nothing correlates
    // above 0, at stays -1.
    if (correlation > best.correlation) best = {correlation, at, dot / cueEnergy};
  }
  return best;
}

}  // namespace kerovan::testing
