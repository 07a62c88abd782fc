// An exclusive lock on a file of the data folder, held while a file beside it is read, merged and
// replaced, so that two copies of the game running at once lose nothing of each other's writes.
#pragma once

#include <string>

namespace kerovan::app {

class FolderLock {
 public:
  // Waits for the lock on `path` (created when missing). Throws platform::FileError naming it.
  explicit FolderLock(const std::string& path);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

}  // namespace kerovan::app
