// The replay script's words: a table of commands, each with the parser of its arguments and the
// way back from a step to its line.
#include "core/Script.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/Keys.h"
#include "core/Shell.h"

namespace kerovan::replay {
namespace {

using Words = std::vector<std::string_view>;

// The words are views into `line`, not copies, so they are valid no longer than its text. No word
// is ever empty, and a blank line gives an empty list.
Words SplitWords(std::string_view line) {
  constexpr std::string_view Blanks = " \t\r\n\v\f";
  Words words;
  size_t start = line.find_first_not_of(Blanks);
  while (start != std::string_view::npos) {
    size_t end = line.find_first_of(Blanks, start);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(Blanks, end);
  }
  return words;
}

// A decimal integer from low to high, the whole word and nothing else.
int64_t ParseNumber(std::string_view word, int64_t low, int64_t high, std::string_view what) {
  int64_t value = 0;
  const char* end = word.data() + word.size();
  // from_chars takes a leading minus but no plus sign or blanks, and reports a number too large
  // for int64_t as an error instead of wrapping it.
  auto [stop, error] = std::from_chars(word.data(), end, value);
  // `stop != end` refuses trailing characters, as in "12x". The empty word can come from ParseRow,
  // when the row word is a lone colon.
  if (word.empty() || error != std::errc() || stop != end || value < low || value > high) {
    throw ScriptError("bad number \"" + std::string(word) + "\" for " + std::string(what) + " (" +
                      std::to_string(low) + " to " + std::to_string(high) + ")");
  }
  return value;
}

// `args` excludes the command word, and both limits are inclusive. The usage text is put between
// quotes in the message.
void ExpectArguments(const Words& args, size_t least, size_t most, std::string_view usage) {
  if (args.size() < least || args.size() > most) {
    throw ScriptError("expected \"" + std::string(usage) + "\"");
  }
}

// The largest count of one script line, 2147483647; CheckRecording sets lower bounds for
// recordings.
constexpr int64_t MaxCount = std::numeric_limits<int32_t>::max();

void ParseNothing(const Words& args, Step&) {
  if (!args.empty()) throw ScriptError("expected no argument");
}

void ParseVersion(const Words& args, Step& step) {
  ExpectArguments(args, 1, 1, "version N");
  // Parsed over the full range first, so that "version 3" is answered with the versions this code
  // reads and not with a range of numbers.
  step.number = ParseNumber(args[0], 0, std::numeric_limits<int64_t>::max(), "the format version");
  if (step.number != FormatVersion && step.number != DailyFormatVersion) {
    throw ScriptError("format version " + std::string(args[0]) + " is not known (this one reads " +
                      std::to_string(FormatVersion) + " and " + std::to_string(DailyFormatVersion) +
                      ")");
  }
}

void ParseStore(const Words& args, Step& step) {
  ExpectArguments(args, 1, 1, "store N");
  // The range is that of int32_t because ScriptedOutside narrows the number to that type when it
  // applies the step.
  step.number = ParseNumber(args[0], std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max(), "the stored high score");
}

void ParseClock(const Words& args, Step& step) {
  ExpectArguments(args, 1, 1, "clock N");
  step.number = ParseNumber(args[0], std::numeric_limits<int64_t>::min(),
                            std::numeric_limits<int64_t>::max(), "the clock");
}

void ParseDaily(const Words& args, Step& step) {
  ExpectArguments(args, 1, 1, "daily YYYY-MM-DD");
  const std::optional<int64_t> start = ParseDay(args[0]);
  if (!start) throw ScriptError("bad day \"" + std::string(args[0]) + "\" (YYYY-MM-DD)");
  // The step holds the day as its UTC midnight in seconds, the same unit as a clock line, so
  // CheckDaily can compare the two directly.
  step.number = *start;
}

// The names a `key` line takes, in the table's order: "Enter, Esc, ..., C".
std::string KeyNames() {
  std::string names;
  for (const KeyEntry& key : KeyTable) {
    if (!names.empty()) names += ", ";
    names += key.name;
  }
  return names;
}

// A name from the key table wins over a reading as a number. Codes without a name are accepted
// here as long as they fit 16 bits.
void ParseKey(const Words& args, Step& step) {
  ExpectArguments(args, 1, 1, "key NAME");
  if (std::optional<uint16_t> code = KeyCodeOf(args[0])) {
    step.number = *code;
    return;
  }
  // Decides which error a bad word gets: "-5" goes on to ParseNumber and fails on its range, while
  // "foo" gets the list of names. args[0][0] exists because SplitWords makes no empty words.
  const bool looksNumeric =
      std::string_view("-0123456789").find(args[0][0]) != std::string_view::npos;
  if (!looksNumeric) {
    throw ScriptError("unknown key \"" + std::string(args[0]) + "\" (" + KeyNames() +
                      " or a key code)");
  }
  step.number = ParseNumber(args[0], 0, std::numeric_limits<uint16_t>::max(), "a key code");
}

void ParseCount(const Words& args, Step& step) {
  // The inner quotes close and reopen those ExpectArguments adds, so the message reads: expected
  // "tick [N]" or "second [N]".
  ExpectArguments(args, 0, 1, "tick [N]\" or \"second [N]");
  // A bare `tick` or `second` means one, which Argument relies on when it leaves out a count of 1.
  step.number = args.empty() ? 1 : ParseNumber(args[0], 0, MaxCount, "a count");
}

struct AnswerName {
  std::string_view name;
  DialogAnswer answer;
};
// Read in both directions, by ParseAnswer from word to value and by AnswerWord back, so a written
// answer parses to the same value.
constexpr AnswerName AnswerNames[] = {
    {"again", DialogAnswer::Again}, {"end", DialogAnswer::End}, {"close", DialogAnswer::Closed}};

void ParseAnswer(const Words& args, Step& step) {
  ExpectArguments(args, 1, 1, "answer again|end|close");
  for (const AnswerName& answer : AnswerNames) {
    if (args[0] == answer.name) {
      step.answer = answer.answer;
      return;
    }
  }
  throw ScriptError("unknown answer \"" + std::string(args[0]) + "\" (again, end or close)");
}

void ParseRow(const Words& args, Step& step) {
  constexpr std::string_view Usage = "row R: k0 k1 ... k12";
  // One word for the row and one for each column.
  ExpectArguments(args, PlayColumns + 1, PlayColumns + 1, Usage);
  std::string_view row = args[0];
  // The colon must touch the row number; "0 :" would split into two words and fail the argument
  // count.
  if (!row.ends_with(':')) throw ScriptError("expected \"" + std::string(Usage) + "\"");
  row.remove_suffix(1);
  step.number = ParseNumber(row, 0, PlayRows - 1, "a row");
  for (int32_t c = 0; c < PlayColumns; ++c) {
    // Offset by one, as args[0] is the row word.
    step.kinds[c] = static_cast<int32_t>(ParseNumber(args[c + 1], NoPanel, BurstKind, "a kind"));
  }
}

void ParseLive(const Words& args, Step& step) {
  ExpectArguments(args, 1, 1, "live N");
  // PlayColumns itself is allowed, since this is a number of columns and not an index.
  step.number = ParseNumber(args[0], 0, PlayColumns, "live columns");
}

void ParsePath(const Words& args, Step& step) {
  ExpectArguments(args, 1, 1, "png FILE");
  // Copied, because the argument is a view into the line and the step may outlive it. A path with
  // a blank in it would split into two words and be refused.
  step.path = std::string(args[0]);
}

struct Command {
  std::string_view name;
  Op op;
  void (*parse)(const Words& args, Step& step);
};
// ParseLine searches this table by word and CommandName by op. An op without an entry could not be
// parsed, and its name would come back empty.
constexpr Command Commands[] = {
    {"version", Op::Version, ParseVersion},
    {"store", Op::Store, ParseStore},
    {"clock", Op::Clock, ParseClock},
    {"key", Op::Key, ParseKey},
    {"tick", Op::Tick, ParseCount},
    {"second", Op::Second, ParseCount},
    {"answer", Op::Answer, ParseAnswer},
    {"end", Op::End, ParseNothing},
    {"row", Op::Row, ParseRow},
    {"live", Op::Live, ParseLive},
    {"dump", Op::Dump, ParseNothing},
    {"png", Op::Png, ParsePath},
    {"daily", Op::Daily, ParseDaily},
};

std::string_view AnswerWord(DialogAnswer answer) {
  for (const AnswerName& name : AnswerNames) {
    if (name.answer == answer) return name.name;
  }
  return {};
}

// The argument of a recorded step's line, or nothing when the command stands alone.
std::string Argument(const Step& step) {
  switch (step.op) {
    case Op::Key:
      // Named keys are written by name and others by number; ParseKey reads both forms.
      if (std::string_view name = KeyNameOf(static_cast<uint16_t>(step.number)); !name.empty()) {
        return std::string(name);
      }
      return std::to_string(step.number);
    case Op::Answer:
      return std::string(AnswerWord(step.answer));
    case Op::Tick:
    case Op::Second:
      // A count of 1 is left out, so the line is just "tick"; 0 is still written.
      return step.number == 1 ? std::string() : std::to_string(step.number);
    case Op::End:
      return {};
    case Op::Daily:
      return DayText(step.number);
    default:
      return std::to_string(step.number);
  }
}

}  // namespace

constexpr int64_t SecondsPerDay = 86400;

int64_t DayStart(int64_t seconds) {
  // Division truncates toward zero, so negative times are first shifted to round down: -1 becomes
  // -86400, the midnight before, while 86399 becomes 0.
  return (seconds >= 0 ? seconds : seconds - (SecondsPerDay - 1)) / SecondsPerDay * SecondsPerDay;
}

std::string DayText(int64_t dayStart) {
  using namespace std::chrono;
  // Any second of the day will do, since DayStart rounds it first: 90000 gives day 1,
  // "1970-01-02".
  const year_month_day day{sys_days{days{DayStart(dayStart) / SecondsPerDay}}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

std::optional<int64_t> ParseDay(std::string_view text) {
  constexpr std::string_view Shape = "0000-00-00";
  if (text.size() != Shape.size()) return std::nullopt;
  for (size_t i = 0; i < Shape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A '0' in the shape stands for any digit; the dashes must match exactly.
    if (Shape[i] == '0' ? !digit : text[i] != Shape[i]) return std::nullopt;
  }
  // Needs no error check: the shape test has left only digits here, at most four of them.
  const auto number = [&](size_t at, size_t length) {
    int value = 0;
    std::from_chars(text.data() + at, text.data() + at + length, value);
    return value;
  };
  using namespace std::chrono;
  const year_month_day day{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                           std::chrono::day{static_cast<unsigned>(number(8, 2))}};
  // ok() refuses days the calendar lacks, such as 2023-02-29. The four-digit shape already keeps
  // the year to 9999 at most.
  if (!day.ok() || day.year() < year{1970}) return std::nullopt;
  return static_cast<int64_t>(sys_days{day}.time_since_epoch().count()) * SecondsPerDay;
}

std::optional<Step> ParseLine(std::string_view line) {
  Words words = SplitWords(line);
  // '#' starts a comment only as the first character of the first word; in "tick 5 # note" the
  // rest counts as extra arguments and is refused.
  if (words.empty() || words[0].starts_with('#')) return std::nullopt;
  for (const Command& command : Commands) {
    if (words[0] == command.name) {
      Step step;
      step.op = command.op;
      // The parser gets the words after the command and fills in just the fields its command uses;
      // the others keep their defaults.
      command.parse(Words(words.begin() + 1, words.end()), step);
      return step;
    }
  }
  throw ScriptError("unknown command \"" + std::string(words[0]) + "\"");
}

std::string_view CommandName(Op op) {
  for (const Command& command : Commands) {
    if (command.op == op) return command.name;
  }
  return {};
}

// The reverse of ParseLine for the steps a recording holds. A `tick` step of 5 gives "tick 5" and
// a newline, an `end` step just "end" and a newline.
std::string FormatLine(const Step& step) {
  switch (step.op) {
    case Op::Row:
    case Op::Live:
    case Op::Dump:
    case Op::Png:
      return {};
    default:
      break;
  }
  std::string line(CommandName(step.op));
  if (std::string argument = Argument(step); !argument.empty()) line += ' ' + argument;
  return line + '\n';
}

}  // namespace kerovan::replay
