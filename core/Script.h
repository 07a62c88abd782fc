// One line of a replay script, parsed and range-checked: the command and its arguments. Running
// the steps is Replay's job; this file only knows the words of the format.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/GameState.h"
#include "core/Shell.h"

namespace kerovan::replay {

enum class Op { Clock, Key, Tick, Second, Answer, Row, Live, Dump, Png };

struct Step {
  Op op = Op::Dump;
  int64_t number = 0;  // clock seconds, key code, count of ticks, row or live columns
  DialogAnswer answer = DialogAnswer::End;   // `answer`
  std::array<int32_t, PlayColumns> kinds{};  // `row`: the kinds of columns 0 to 12
  std::string path;                          // `png`: the file to write
};

// A line that cannot be run; the message says what is wrong, the caller names the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The step of one script line, or nothing for a blank line or a comment. Throws ScriptError.
std::optional<Step> ParseLine(std::string_view line);

}  // namespace kerovan::replay
