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

enum class Op {
  Version,
  Store,
  Clock,
  Key,
  Tick,
  Second,
  Answer,
  End,
  Row,
  Live,
  Dump,
  Png,
  Daily
};

// The format versions, named by a recording in its first line: a run of the daily deal is version 2
// (its `daily` line is new), every other run version 1, which older builds read too.
constexpr int64_t FormatVersion = 1;
constexpr int64_t DailyFormatVersion = 2;

// The UTC midnight that starts the day of `seconds`, and the day as "YYYY-MM-DD"; the day's
// midnight of "YYYY-MM-DD", or nothing when it is no such day (years 1970 to 9999).
int64_t DayStart(int64_t seconds);
std::string DayText(int64_t dayStart);
std::optional<int64_t> ParseDay(std::string_view text);

struct Step {
  Op op = Op::Dump;
  // Format version, stored high score, clock seconds, key code, count of ticks, row or live
  // columns, the daily deal's day (its midnight, UTC, in clock seconds).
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
