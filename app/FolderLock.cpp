// The lock is flock(2)'s: it goes with the descriptor, so a copy that dies lets it go.
#include "app/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Translation.h"

namespace kerovan::app {

// Serialises updates between processes with an exclusive flock on a separate lock file, held from
// constructor to destructor. ReplaceUnderLock makes the folder first, because opening the lock
// file cannot create it.
FolderLock::FolderLock(const std::string& path)
    : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
  int result = fd_ < 0 ? -1 : 0;
  // A signal can interrupt the wait with EINTR, which just means trying again; another error ends
  // the loop.
  while (result == 0 && flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) result = -1;
  }
  if (result != 0) {
    // Saved before close, which may overwrite errno.
    const int error = errno;
    if (fd_ >= 0) close(fd_);
    throw platform::FileError(
        platform::Fill(platform::Tr("cannot lock \"{1}\": {2}"), {path, std::strerror(error)}));
  }
}

FolderLock::~FolderLock() { close(fd_); }

void ReplaceUnderLock(const std::string& folder, const std::string& path,
                      const std::string& lockName, const std::function<std::string()>& merge) {
  try {
    platform::CreateFolders(folder);
  } catch (const std::runtime_error& error) {
    throw platform::FileError(
        platform::Fill(platform::Tr("cannot write \"{1}\": {2}"), {path, error.what()}));
  }
  // Taken before merge runs, so no other holder can replace the file between merge's read and this
  // write.
  const FolderLock lock(folder + "/" + lockName);
  platform::ReplaceFileAtomically(path, merge());
}

}  // namespace kerovan::app
