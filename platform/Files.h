// Plain file work the other parts share: reading a file that may come from anywhere (only a
// regular file, never more than a bound) and writing all of a buffer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kerovan::platform {

// The start of the regular file at `path`: all of it, or `limit` + 1 bytes when it is longer (so
// that the caller can tell). Never waits on a pipe or a device. Throws std::runtime_error naming
// the file and the reason.
std::string ReadFileUpTo(const std::string& path, size_t limit);

// Writes all of `data` to the open file `fd`, again after an interruption; false with errno set
// when the system refuses.
bool WriteAll(int fd, std::string_view data);

// While one of these lives, standard error goes to /dev/null (for libraries that report in many
// lines what the game says in one).
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace kerovan::platform
