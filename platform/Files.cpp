// Bounded reading of a file, whole writes, atomic replacement and the clearing of what a killed
// replacement left.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

#include "platform/Translation.h"

namespace kerovan::platform {

namespace {
// Builds the error without throwing it; the throw stays visible at each caller.
FileError ReadError(const std::string& path, const std::string& reason) {
  return FileError(Fill(Tr("cannot read \"{1}\": {2}"), {path, reason}));
}

constexpr std::string_view NameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// TemporaryName, IsTemporaryName and RemoveAbandonedTemporaries share this length and the letters
// above. After a change to either, leftovers with names of the old form may no longer be
// recognised.
constexpr size_t RandomLetters = 6;
constexpr int NameAttempts = 100;

// Closes the file however the reading ends.
struct FileDescriptor {
  explicit FileDescriptor(int opened) : fd(opened) {}
  // The source is left with -1, so its destructor does not close the descriptor that the new owner
  // now holds.
  FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
  int fd;
};

// The error comes as an argument because the clean-up calls made before the message may have
// changed errno.
std::string CannotWrite(const std::string& path, int error) {
  return Fill(Tr("cannot write \"{1}\": {2}"), {path, std::strerror(error)});
}

// "KRV.INI" gives ".", "/KRV.INI" gives "/" and "/a/KRV.INI" gives "/a".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// `path` followed by a dot and random letters: a name no one can foresee and plant a link at.
std::string TemporaryName(const std::string& path) {
  unsigned char random[RandomLetters];
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    const auto seed = static_cast<unsigned>(std::clock()) ^ static_cast<unsigned>(getpid());
    for (size_t i = 0; i < RandomLetters; ++i) random[i] = static_cast<unsigned char>(seed >> i);
  }
  std::string name = path + ".";
  // The remainder maps a byte to one of the 62 letters and digits: 70 % 62 = 8, which is 'I'.
  for (unsigned char byte : random) name += NameLetters[byte % NameLetters.size()];
  return name;
}

// A new temporary file beside `path`, created exclusively (never through a link), with the mode
// of the file it replaces or else the default one that the kernel gives through the umask.
int CreateTemporary(const std::string& path, std::string& temporary) {
  struct stat old {};
  const bool replaces = stat(path.c_str(), &old) == 0;
  for (int attempt = 0; attempt < NameAttempts; ++attempt) {
    temporary = TemporaryName(path);
    // A replacement starts as 0600, so that its contents are not open to others before fchmod
    // gives it the old mode.
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        replaces ? 0600 : 0666);
    // Only a name already taken is worth another try; other failures leave through the return
    // below with open's errno.
    if (fd < 0 && errno == EEXIST) continue;
    // fchmod is not narrowed by the umask, so the old permissions come over exactly; the mask
    // drops the file type bits.
    if (fd >= 0 && replaces && fchmod(fd, old.st_mode & 07777) != 0) {
      // close and unlink may overwrite errno, which the caller reads for its message.
      const int error = errno;
      close(fd);
      unlink(temporary.c_str());
      errno = error;
      return -1;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// The rename itself reaches the disk with the folder's entries.
void FlushFolderOf(const std::string& path) {
  // A failure here is not reported: the new file already stands under its name.
  int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

// The regular file at `path`, opened for reading without waiting on a pipe or a device.
FileDescriptor OpenRegularFile(const std::string& path) {
  // O_NONBLOCK lets the opening of a pipe without a writer return at once, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  FileDescriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (file.fd < 0) throw ReadError(path, std::strerror(errno));
  struct stat info {};
  // The open descriptor is examined, not the path again, so the file checked is the one that gets
  // read.
  if (fstat(file.fd, &info) != 0) throw ReadError(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw ReadError(path, Tr("not a regular file"));
  return file;
}
}  // namespace

bool IsReadableRegularFile(const std::string& path) {
  try {
    // The returned descriptor is a temporary and is closed at the end of this statement.
    OpenRegularFile(path);
    return true;
  } catch (const FileError&) {
    return false;
  }
}

std::string ReadFileUpTo(const std::string& path, size_t limit) {
  const FileDescriptor file = OpenRegularFile(path);
  std::string data;
  char buffer[65536];
  while (data.size() <= limit) {
    // The loop condition keeps this at 1 or more. With a limit of 10 and a file of 25 bytes, 11
    // are asked for, and once 11 are held the loop ends.
    const size_t wanted = std::min(sizeof buffer, limit + 1 - data.size());
    const ssize_t n = read(file.fd, buffer, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ReadError(path, std::strerror(errno));
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  return data;
}

std::string ReadFileWithin(const std::string& path, size_t limit) {
  std::string data = ReadFileUpTo(path, limit);
  if (data.size() > limit) {
    throw ReadError(path, Fill(Tr("larger than {1} bytes"), {std::to_string(limit)}));
  }
  return data;
}

std::optional<std::string> ReadFileIfPresent(const std::string& path, size_t limit) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return std::nullopt;
  // If stat failed for another reason, `info` is still zeroed and this test is false;
  // ReadFileWithin then meets the failure itself and reports it.
  if (S_ISDIR(info.st_mode)) throw ReadError(path, std::strerror(EISDIR));
  return ReadFileWithin(path, limit);
}

void ReplaceFileAtomically(const std::string& path, std::string_view data, Flush flush) {
  std::string temporary;
  int fd = CreateTemporary(path, temporary);
  if (fd < 0) throw FileError(CannotWrite(path, errno));
  // The data is flushed before the rename, so that after a power cut the name does not lead to
  // contents that never reached the disk.
  bool written = WriteAll(fd, data) && (flush == Flush::No || fsync(fd) == 0);
  // Kept at once, since close may change errno; it is used only if a step failed.
  int error = errno;
  // close can still report a failed write. Its error counts only when nothing failed earlier, so
  // the first reason is the one told.
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces the old file in one step.
  if (written && rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    throw FileError(CannotWrite(path, error));
  }
  if (flush == Flush::ToDisk) FlushFolderOf(path);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // write may take only part of the data; the next round goes on with the rest.
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool IsTemporaryName(std::string_view name, std::string_view target) {
  // The length is compared first, which keeps the index of the dot within `name`.
  if (name.size() != target.size() + 1 + RandomLetters || !name.starts_with(target) ||
      name[target.size()] != '.') {
    return false;
  }
  return name.substr(target.size() + 1).find_first_not_of(NameLetters) == std::string_view::npos;
}

int RemoveAbandonedTemporaries(const std::string& folder,
                               const std::function<bool(std::string_view target)>& isOurs,
                               std::chrono::seconds age) {
  std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
  if (!entries) return 0;
  // With an age of 60 seconds at time 1000 this is 940: a file changed at 950 stays, one changed
  // at 940 may go.
  const std::time_t latest = std::time(nullptr) - age.count();
  int removed = 0;
  while (const dirent* entry = readdir(entries.get())) {
    const std::string_view name = entry->d_name;
    // Keeps the subtraction below from wrapping round and ensures that the target has at least one
    // character; "." and ".." drop out here too.
    if (name.size() <= 1 + RandomLetters) continue;
    const std::string_view target = name.substr(0, name.size() - 1 - RandomLetters);
    if (!IsTemporaryName(name, target) || !isOurs(target)) continue;
    struct stat info {};
    // Links are not followed, so a symbolic link does not count as a regular file and stays.
    if (fstatat(dirfd(entries.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode) || info.st_mtime > latest) {
      continue;
    }
    if (unlinkat(dirfd(entries.get()), entry->d_name, 0) == 0) ++removed;
  }
  return removed;
}

QuietStandardError::QuietStandardError() : saved_(dup(STDERR_FILENO)) {
  // Text buffered so far still goes to the old standard error, before descriptor 2 is switched for
  // the whole process.
  std::fflush(stderr);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

QuietStandardError::~QuietStandardError() {
  // Whatever was buffered meanwhile must go out before the old descriptor returns, or it would
  // appear there after all.
  std::fflush(stderr);
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

}  // namespace kerovan::platform
