// Plain file work the other parts share: reading a file that may come from anywhere (only a
// regular file, never more than a bound), reading a file that may be missing, mapping a file into
// memory, writing all of a buffer and replacing a file atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kerovan::platform {

// A failed read or write; the message names the file and gives the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The start of the regular file at `path`: all of it, or `limit` + 1 bytes when it is longer (so
// that the caller can tell). Never waits on a pipe or a device. Throws std::runtime_error naming
// the file and the reason.
std::string ReadFileUpTo(const std::string& path, size_t limit);

// The whole file, or nothing when there is no such file. Throws FileError naming the file and the
// system's reason when it exists but cannot be read (a folder, no permission).
std::optional<std::string> ReadFileIfPresent(const std::string& path);

// Whether ReplaceFileAtomically waits until the new file and its rename are on the disk: what must
// survive a power cut does; what can be made again need not.
enum class Flush { ToDisk, No };

// Writes `data` to a temporary file in the folder of `path`, flushes it (unless told not to) and
// renames it over `path`: a crash at any moment leaves the old file or the new one. A new file
// takes the mode of the one it replaces, or the default one. Throws FileError naming `path` and
// the system's reason; nothing is left behind then.
void ReplaceFileAtomically(const std::string& path, std::string_view data,
                           Flush flush = Flush::ToDisk);

// Writes all of `data` to the open file `fd`, again after an interruption; false with errno set
// when the system refuses.
bool WriteAll(int fd, std::string_view data);

// A file mapped read-only into memory, unmapped with the object. Its pages are those the system
// already holds: reading megabytes this way costs no copy. Only for files that are never written
// in place (replaced atomically instead), so that what is mapped stays whole.
class MappedFile {
 public:
  MappedFile(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::span<const std::uint8_t> Bytes() const { return {bytes_, size_}; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
};

// The file at `path` mapped whole, or nullptr when it cannot be opened or mapped, or is empty.
std::shared_ptr<const MappedFile> MapFileReadOnly(const std::string& path);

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
