// An exclusive lock on a file of the data folder, held while a file beside it is read, merged and
// replaced, so that two copies of the game running at once lose nothing of each other's writes.
#pragma once

#include <functional>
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

// Replaces the file `path` of `folder` (made when missing) with what `merge` makes of the file's
// current content, under the lock of the file `lockName` beside it: two copies of the game writing
// at once lose nothing. Throws platform::FileError naming the file.
void ReplaceUnderLock(const std::string& folder, const std::string& path,
                      const std::string& lockName, const std::function<std::string()>& merge);

}  // namespace kerovan::app
