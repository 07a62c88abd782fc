// The recording check: each whole line must be printable text, short, a command a recording
// holds, in its place, with its number within the bounds.
#include "core/RecordingCheck.h"

#include <optional>

#include "core/Keys.h"
#include "core/Script.h"

namespace kerovan::replay {
namespace {

// Where the lines stand: the version line comes first, the store line second, then the inputs,
// and after the end line nothing.
enum class Part { Version, Store, Inputs, AfterEnd };

// What the lines so far ask for: the frame ticks and countdown ticks in all.
struct Totals {
  // Sum of the `tick` counts so far, held to MaxRecordedFrameTicks by AddWithin.
  int64_t frameTicks = 0;
  int64_t seconds = 0;
};

// The high four bits pick the first digit and the low four the second, so byte 27 becomes "0x1b".
// The unsigned parameter keeps both indexes within 0 to 15.
std::string Hex(unsigned char byte) {
  constexpr char Digits[] = "0123456789abcdef";
  return std::string("0x") + Digits[byte >> 4] + Digits[byte & 15];
}

// Takes the line without its newline. Tab and carriage return pass, so a file with CRLF line ends
// is accepted; SplitWords later treats both as blanks.
void CheckText(std::string_view line) {
  if (line.size() > MaxLineLength) {
    throw ScriptError("the line is longer than " + std::to_string(MaxLineLength) + " characters");
  }
  for (size_t i = 0; i < line.size(); ++i) {
    // Where char is signed, a byte from 0x80 up would be negative; the cast lets it compare as
    // above 0x7E and be reported with its real value.
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte < 0x20 || byte > 0x7E) && byte != '\t' && byte != '\r') {
      throw ScriptError("byte " + Hex(byte) + " in column " + std::to_string(i + 1) +
                        " is not printable text");
    }
  }
}

// Both bounds are themselves allowed: "tick 0" in a recording gives "tick count 0 is out of range
// (1 to 5529600)".
void CheckWithin(int64_t value, int64_t low, int64_t high, std::string_view what) {
  if (value < low || value > high) {
    throw ScriptError(std::string(what) + " " + std::to_string(value) + " is out of range (" +
                      std::to_string(low) + " to " + std::to_string(high) + ")");
  }
}

// What the lines so far have said: where they stand, the format's version, the daily deal's day.
struct Lines {
  Part part = Part::Version;
  int64_t version = 0;
  // Empty until a daily line is accepted; once set, a further daily line is refused.
  std::optional<int64_t> day;
  bool clockSeen = false;
  Totals totals;
};

// Must see the lines in file order, because a daily line is judged by the version and the clock
// lines before it. Steps other than daily and clock pass through untouched.
void CheckDaily(const Step& step, Lines& lines) {
  if (step.op == Op::Daily) {
    if (lines.version != DailyFormatVersion) {
      throw ScriptError("a daily line in a recording of version " + std::to_string(lines.version) +
                        " (the daily deal's runs are version " +
                        std::to_string(DailyFormatVersion) + ")");
    }
    if (lines.day || lines.clockSeen) throw ScriptError("a daily line after the run's first deal");
    lines.day = step.number;
  }
  if (step.op != Op::Clock) return;
  lines.clockSeen = true;
  // A version 1 recording has no day to compare with, so its clock keeps whatever value CheckInput
  // let through.
  if (lines.version != DailyFormatVersion) return;
  if (!lines.day) throw ScriptError("a run of the daily deal names its day before its clock line");
  if (step.number != *lines.day) {
    throw ScriptError("clock " + std::to_string(step.number) + " is not the daily deal's " +
                      DayText(*lines.day) + " (" + std::to_string(*lines.day) + ")");
  }
}

// Each count is at most a day's, so the sum cannot overflow before it passes the bound.
void AddWithin(int64_t& total, int64_t count, int64_t most, std::string_view what) {
  total += count;
  if (total > most) {
    // The day count in the message serves both totals, since the frame tick bound is the same
    // sixteen days at 64 ticks a second.
    throw ScriptError("the " + std::string(what) + " add up to more than " + std::to_string(most) +
                      " (" + std::to_string(MaxRecordedSeconds / 86400) + " days)");
  }
}

// ParseLine has already held the number to what any script may say; the bounds here are the
// tighter ones of a recording. A count is checked per line before it is added to its total.
void CheckInput(const Step& step, Totals& totals) {
  switch (step.op) {
    case Op::Store:
    case Op::Answer:
    case Op::End:
    case Op::Daily:
      return;
    case Op::Clock:
      CheckWithin(step.number, 0, MaxClockSeconds, "clock");
      return;
    case Op::Key:
      // ParseKey yields numbers from 0 to 65535, so the cast loses nothing. A numeric code is
      // accepted in a script, but here it must also have a name in the key table.
      if (KeyNameOf(static_cast<uint16_t>(step.number)).empty()) {
        throw ScriptError("key code " + std::to_string(step.number) +
                          " is not one of the game's keys");
      }
      return;
    case Op::Tick:
      CheckWithin(step.number, 1, MaxFrameTicksPerLine, "tick count");
      AddWithin(totals.frameTicks, step.number, MaxRecordedFrameTicks, "tick counts");
      return;
    case Op::Second:
      CheckWithin(step.number, 1, MaxCountdownTicksPerLine, "second count");
      AddWithin(totals.seconds, step.number, MaxRecordedSeconds, "second counts");
      return;
    case Op::Version:
      throw ScriptError("a second version line");
    // Row, live, dump and png end up here: they parse as script lines but have no place in a
    // recording.
    default:
      throw ScriptError("\"" + std::string(CommandName(step.op)) +
                        "\" is a command of the replay tool's tests; a recording holds only "
                        "version, store, clock, key, tick, second, answer and end lines");
  }
}

// Checks one whole line in its place and moves on to the next part.
void CheckLine(std::string_view line, Lines& lines) {
  // Comes before parsing so that comments and blank lines are held to the same text rules, and so
  // that error messages quoting a word of the line contain no control bytes.
  CheckText(line);
  const std::optional<Step> step = ParseLine(line);
  // Blank lines and comments leave the part unchanged, which is why they may stand anywhere, even
  // after the end line.
  if (!step) return;
  switch (lines.part) {
    case Part::Version:
      if (step->op != Op::Version) throw ScriptError("a recording begins with \"version 1\"");
      lines.version = step->number;
      lines.part = Part::Store;
      return;
    case Part::Store:
      if (step->op != Op::Store) throw ScriptError("the version line is followed by \"store N\"");
      lines.part = Part::Inputs;
      return;
    case Part::Inputs:
      CheckInput(*step, lines.totals);
      CheckDaily(*step, lines);
      if (step->op == Op::End) lines.part = Part::AfterEnd;
      return;
    case Part::AfterEnd:
      throw ScriptError("a line after the end line");
  }
}

}  // namespace

RecordingCheck CheckRecording(std::string_view bytes) {
  if (bytes.size() > MaxRecordingBytes) {
    throw RecordingError(
        0, "the file is larger than " + std::to_string(MaxRecordingBytes >> 20) + " MB");
  }
  RecordingCheck check;
  Lines lines;
  size_t start = 0;
  for (size_t newline = bytes.find('\n'); newline != std::string_view::npos;
       newline = bytes.find('\n', start)) {
    // Counted before the check, so that a refusal names the line from 1 and blank lines and
    // comments count too.
    ++check.lines;
    try {
      CheckLine(bytes.substr(start, newline - start), lines);
    } catch (const ScriptError& error) {
      throw RecordingError(check.lines, error.what());
    }
    start = newline + 1;
  }
  // `start` is now just past the last newline. For "version 1\nstore 0\nend" that is 18 of 21
  // bytes: two whole lines, and the unfinished "end" is a cut that does not count as the end line.
  check.playableBytes = start;
  check.cut = start < bytes.size();
  check.ended = lines.part == Part::AfterEnd;
  check.day = lines.day;
  return check;
}

std::string RefusalText(std::string_view file, const RecordingError& error) {
  std::string text(file);
  if (error.Line() > 0) text.append(":").append(std::to_string(error.Line()));
  return text.append(": ").append(error.what());
}

std::string CompletenessText(const RecordingCheck& check) {
  if (check.cut) return "incomplete: line " + std::to_string(check.lines + 1) + " is cut off";
  if (!check.ended) return "incomplete: no end line (the run stopped before its end)";
  return "complete";
}

}  // namespace kerovan::replay
