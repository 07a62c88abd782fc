// Reading a file of lines that the game keeps for itself (the score table, the statistics): its
// start within a bound, its blank lines and '#' comments passed over, and the lines the reader
// cannot use counted and said once, naming the file and the first of them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kerovan::platform {

struct JunkLines {
  size_t count = 0;
  size_t first = 0;  // counted from 1; 0 when none
};

// Hands `take` each line of `text` that is neither blank nor a comment, without its line end (a
// trailing '\r' too); the lines it refuses are the junk.
JunkLines ForEachDataLine(std::string_view text, const std::function<bool(std::string_view)>& take);

// `"PATH":FIRST: COUNT lines are not WHAT and skipped` (one line, in the player's language: WHAT
// is translated by the caller), or nothing when there is none.
std::string JunkMessage(const std::string& path, const JunkLines& junk, std::string_view what);

// The start of the file at `path`, at most `limit` bytes; nothing when there is no such file. A
// file that cannot be read (nothing is used then), or is longer (its start is used), sets
// `message`, naming the file.
std::string ReadDataFile(const std::string& path, size_t limit, std::string& message);

}  // namespace kerovan::platform
