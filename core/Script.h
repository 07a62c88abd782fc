// One line of a replay script, parsed and range-checked, and the line of a step written back: the
// words of the format, which the replay tool, the game's recordings and its watch mode share.
// Running the steps is not this file's job.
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

enum class Op { Version, Store, Clock, Key, Tick, Second, Answer, End, Row, Live, Dump, Png };

// The one format version there is; a recording names it in its first line.
constexpr int64_t FormatVersion = 1;

struct Step {
  Op op = Op::Dump;
  // Format version, stored high score, clock seconds, key code, count of ticks, row or live
  // columns.
  int64_t number = 0;
  DialogAnswer answer = DialogAnswer::End;   // `answer`
  std::array<int32_t, PlayColumns> kinds{};  // `row`: the kinds of columns 0 to 12
  std::string path;                          // `png`: the file to write
};

// The step of a command with its number (none for `end`), or of an answer.
inline Step StepOf(Op op, int64_t number = 0) {
  Step step;
  step.op = op;
  step.number = number;
  return step;
}
inline Step AnswerStep(DialogAnswer answer) {
  Step step = StepOf(Op::Answer);
  step.answer = answer;
  return step;
}

// A line that cannot be run; the message says what is wrong, the caller names the line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The step of one script line, or nothing for a blank line or a comment. Throws ScriptError.
std::optional<Step> ParseLine(std::string_view line);

// The command's word, as scripts spell it ("tick", "answer" ...).
std::string_view CommandName(Op op);

// The line of a step a recording holds (version, store, clock, key, tick, second, answer, end),
// with its newline; a key of the game's table by its name. Any other step gives an empty string.
std::string FormatLine(const Step& step);

}  // namespace kerovan::replay
