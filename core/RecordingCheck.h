// The check of a recording that comes from outside (a file given to `kerovan --watch` or to
// `kerovan-replay --verify`): it may hold only what a recording holds, within sane bounds. The
// whole check works on a byte buffer, so that a fuzzer can be pointed at it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kerovan::replay {

// The bounds of a recording: its size, the length of a line, and the counts of one line (a day's
// frame ticks, a day's countdown ticks).
constexpr size_t MaxRecordingBytes = size_t{64} << 20;
constexpr size_t MaxLineLength = 200;
constexpr int64_t MaxFrameTicksPerLine = int64_t{86400} * 64;
constexpr int64_t MaxCountdownTicksPerLine = 86400;
// The most a whole recording may ask for: sixteen days of countdown ticks and as many days of frame
// ticks. That holds any run a player really makes (the game left on its title screen over a two
// weeks' holiday included), and keeps the time a recording takes to check by playing it
// (`kerovan-replay --verify`) within a minute even when every tick is a game's: about two million
// frame ticks of a game are played a second.
constexpr int64_t MaxRecordedSeconds = int64_t{16} * 86400;
constexpr int64_t MaxRecordedFrameTicks = MaxRecordedSeconds * 64;
// The clock from 1970 to the last second of the year 9999.
constexpr int64_t MaxClockSeconds = 253402300799;

// A recording refused: the line (counted from 1; 0 for the file as a whole) and the reason.
class RecordingError : public std::runtime_error {
 public:
  RecordingError(int64_t line, const std::string& reason)
      : std::runtime_error(reason), line_(line) {}
  int64_t Line() const { return line_; }

 private:
  int64_t line_;
};

struct RecordingCheck {
  size_t playableBytes = 0;    // the whole lines: everything before a cut last line
  int64_t lines = 0;           // how many whole lines there are
  bool ended = false;          // the end line is there: the run ended as a run should
  bool cut = false;            // the last line has no newline: the file was cut off in it
  std::optional<int64_t> day;  // a run of the daily deal: its day's midnight (UTC)
  bool Complete() const { return ended && !cut; }
};

// Checks every whole line of `bytes`: the version line first (blank lines and comments may come
// before it), the store line next, then clock, key, tick, second, answer and store lines, and at
// most one end line, after which nothing but blank lines and comments. A version 2 recording (a run
// of the daily deal) has one daily line before its first clock line, and each of its clock lines
// is that day's midnight. A last line without its
// newline is not checked: it is the cut, and nothing of it plays. Throws RecordingError for the
// first line refused.
RecordingCheck CheckRecording(std::string_view bytes);

// "FILE:LINE: reason", or "FILE: reason" for the file as a whole.
std::string RefusalText(std::string_view file, const RecordingError& error);
// "complete", or "incomplete: " and why: the line cut off, or no end line.
std::string CompletenessText(const RecordingCheck& check);

}  // namespace kerovan::replay
