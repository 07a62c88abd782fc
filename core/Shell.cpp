// Names of the sound cues, as the replay tool and the logs print them.
#include "core/Shell.h"

namespace kerovan {

const char* CueName(Cue cue) {
  static constexpr const char* names[CueCount] = {
      "ShotCue", "ClickCue", "GameMusic", "TitleMusic",
      "StickCue", "HyuCue", "FailureCue", "ShiftCue",
  };
  return names[static_cast<int>(cue)];
}

}  // namespace kerovan
