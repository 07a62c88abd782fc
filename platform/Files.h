// Plain file work the other parts share: reading a file that may come from anywhere (only a
// regular file, never more than a bound, never waiting on a pipe or a device), writing all of a
// buffer, replacing a file atomically and clearing away the temporary files of replacements that
// were killed midway.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kerovan::platform {

// A failed read or write; the message names the file and gives the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether `path` is a regular file this process may read (found without waiting on a pipe or a
// device).
bool IsReadableRegularFile(const std::string& path);

// The start of the regular file at `path`: all of it, or `limit` + 1 bytes when it is longer (so
// that the caller can tell). Never waits on a pipe or a device. Throws FileError naming the file
// and the reason.
std::string ReadFileUpTo(const std::string& path, size_t limit);

// The whole regular file at `path`, which may hold at most `limit` bytes. Throws FileError naming
// the file and the reason (missing, not a regular file, larger than the bound, unreadable).
std::string ReadFileWithin(const std::string& path, size_t limit);

// The same, or nothing when there is no such file.
std::optional<std::string> ReadFileIfPresent(const std::string& path, size_t limit);

// Whether ReplaceFileAtomically waits until the new file and its rename are on the disk: what must
// survive a power cut does; what can be made again need not.
enum class Flush { ToDisk, No };

// Writes `data` to a temporary file in the folder of `path` (created exclusively, under the name of
// `path` followed by a dot and six random letters or digits), flushes it (unless told not to) and
// renames it over `path`: a crash at any moment leaves the old file or the new one. A new file
// takes the mode of the one it replaces, or the default one (the process's umask is never
// changed). Throws FileError naming `path` and the system's reason; nothing is left behind then.
void ReplaceFileAtomically(const std::string& path, std::string_view data,
                           Flush flush = Flush::ToDisk);

// Writes all of `data` to the open file `fd`, again after an interruption; false with errno set
// when the system refuses.
bool WriteAll(int fd, std::string_view data);

// Whether `name` is the name ReplaceFileAtomically gives a temporary file for a file named
// `target` (the folder's and the file's parts: "KRV.INI.a8Zq0c" for "KRV.INI").
bool IsTemporaryName(std::string_view name, std::string_view target);

// Removes from `folder` the regular files that ReplaceFileAtomically left behind when it was
// killed midway: those whose name is a temporary name of a file for which `isOurs` holds, last
// changed at least `age` ago (a younger one may be another running copy's write under way).
// Returns how many were removed; a folder or file that cannot be read or removed is left alone.
int RemoveAbandonedTemporaries(const std::string& folder,
                               const std::function<bool(std::string_view target)>& isOurs,
                               std::chrono::seconds age);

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
