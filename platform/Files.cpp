// Bounded and whole reading of a file, mapping one, whole writes and atomic replacement.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace kerovan::platform {

namespace {
std::runtime_error ReadError(const std::string& path, const std::string& reason) {
  return std::runtime_error("cannot read \"" + path + "\": " + reason);
}

// Closes the file however the reading ends.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

std::string ErrorText(const std::string& what, const std::string& path, int error) {
  return "cannot " + what + " \"" + path + "\": " + std::strerror(error);
}

// The whole file, or nothing with errno set.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      errno = error;
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return data;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

mode_t NewFileMode(const std::string& path) {
  struct stat old {};
  if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The rename itself reaches the disk with the folder's entries.
void FlushFolderOf(const std::string& path) {
  int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}
}  // namespace

std::string ReadFileUpTo(const std::string& path, size_t limit) {
  FileDescriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (file.fd < 0) throw ReadError(path, std::strerror(errno));
  struct stat info {};
  if (fstat(file.fd, &info) != 0) throw ReadError(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw ReadError(path, "not a regular file");
  std::string data;
  char buffer[65536];
  while (data.size() <= limit) {
    const size_t wanted = std::min(sizeof buffer, limit + 1 - data.size());
    const ssize_t n = read(file.fd, buffer, wanted);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ReadError(path, std::strerror(errno));
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  return data;
}

std::optional<std::string> ReadFileIfPresent(const std::string& path) {
  std::optional<std::string> data = ReadWholeFile(path);
  if (!data && errno != ENOENT) throw FileError(ErrorText("read", path, errno));
  return data;
}

void ReplaceFileAtomically(const std::string& path, std::string_view data, Flush flush) {
  std::string temporary = path + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw FileError(ErrorText("write", path, errno));
  bool written = fchmod(fd, NewFileMode(path)) == 0 && WriteAll(fd, data) &&
                 (flush == Flush::No || fsync(fd) == 0);
  int error = errno;
  if (close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    unlink(temporary.c_str());
    throw FileError(ErrorText("write", path, error));
  }
  if (flush == Flush::ToDisk) FlushFolderOf(path);
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

MappedFile::~MappedFile() { munmap(const_cast<std::uint8_t*>(bytes_), size_); }

std::shared_ptr<const MappedFile> MapFileReadOnly(const std::string& path) {
  FileDescriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return nullptr;
  struct stat status {};
  if (fstat(file.fd, &status) != 0 || status.st_size <= 0) return nullptr;
  const auto size = static_cast<std::size_t>(status.st_size);
  void* address = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.fd, 0);
  if (address == MAP_FAILED) return nullptr;
  return std::make_shared<const MappedFile>(static_cast<const std::uint8_t*>(address), size);
}

QuietStandardError::QuietStandardError() : saved_(dup(STDERR_FILENO)) {
  std::fflush(stderr);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
}

QuietStandardError::~QuietStandardError() {
  std::fflush(stderr);
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

}  // namespace kerovan::platform
