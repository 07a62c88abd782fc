// A shell that carries out nothing: no sound, no waiting, a fixed clock, a fixed stored high score
// (none by default) and a dialog that answers "end". Tests, benchmarks and tools derive from it and
// override only the effects they watch.
#pragma once

#include <cstdint>
#include <optional>

#include "core/Shell.h"

namespace kerovan {

class SilentShell : public Shell {
 public:
  explicit SilentShell(int64_t clockSeconds = 0, std::optional<int32_t> highScore = std::nullopt)
      : clockSeconds_(clockSeconds), highScore_(highScore) {}

  int64_t ClockSeconds() override { return clockSeconds_; }
  void OpenPlayers() override {}
  void Play(Cue) override {}
  void Stop(Cue) override {}
  void Rewind(Cue) override {}
  void Pause(int32_t) override {}
  int32_t ReadHighScore(int32_t defaultValue) override { return highScore_.value_or(defaultValue); }
  void WriteHighScore(int32_t) override {}
  void SetTimers(bool, bool) override {}
  DialogAnswer ShowGameOverDialog() override { return DialogAnswer::End; }
  void CloseMainWindow() override {}

 private:
  int64_t clockSeconds_;
  std::optional<int32_t> highScore_;
};

}  // namespace kerovan
