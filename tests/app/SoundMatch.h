// Finding a known sound in a recording of the game: where it starts, how alike, and how loud.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kerovan::testing {

struct Match {
  double correlation = 0;  // normalised: 1 is the cue alone, unchanged
  int64_t at = -1;         // the frame of the capture where the cue's first sample lies
  double level = 0;        // the cue's level in the capture against its file's
};

// The 93 ms (4096 frames at 44.1 kHz) of the cue with the most energy: its opening may be too soft
// to stand out.
size_t LoudestPart(const std::vector<float>& cue, size_t length);

// The best place within [from, to) of the capture (mono frames) for the cue to start, judged by its
// loudest 93 ms.
Match FindCue(const std::vector<float>& capture, const std::vector<float>& cue, int64_t from,
              int64_t to);

}  // namespace kerovan::testing
