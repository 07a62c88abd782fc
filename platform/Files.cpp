// Bounded reading of a regular file, and whole writes.
#include "platform/Files.h"

#include <fcntl.h>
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

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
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
