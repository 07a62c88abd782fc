// Where the program's data, settings and executable live, and creating a folder.
#include "platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/Translation.h"

namespace kerovan::platform {

namespace {
// HOME counts only when it is an absolute path. Otherwise the password database entry of the real
// user id is asked, and the root folder is the last resort, so callers get a non-empty string to
// append to unless that entry itself is empty.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(getuid());
  if (user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  return "/";
}

// The folder a base-directory variable names, when it is an absolute path; else the fallback
// under the home folder.
std::string BaseFolder(const char* variable, const char* underHome) {
  const char* value = std::getenv(variable);
  // An empty value holds only its terminator at index 0, so this one test turns it down along with
  // relative paths.
  return value != nullptr && value[0] == '/' ? std::string(value) : HomeFolder() + underHome;
}
}  // namespace

std::string UserDataFolder(const std::string& program) {
  // With XDG_DATA_HOME unset and HOME=/home/u, the program "game" gets /home/u/.local/share/game.
  // The path is only put together here; CreateFolders makes it.
  return BaseFolder("XDG_DATA_HOME", "/.local/share") + "/" + program;
}

std::string UserConfigFolder(const std::string& program) {
  return BaseFolder("XDG_CONFIG_HOME", "/.config") + "/" + program;
}

std::string ProgramFolder() {
  std::error_code error;
  // The error_code overload reports a failure without throwing, which is what allows the empty
  // result below.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return program.parent_path().string();
}

std::string UserCacheFolder(const std::string& program) {
  return BaseFolder("XDG_CACHE_HOME", "/.cache") + "/" + program;
}

std::string NotPrivateReason(const std::string& folder) {
  struct stat info {};
  // stat follows a symbolic link, so the folder it leads to is the one judged. The tests below
  // need the fields filled in here.
  if (stat(folder.c_str(), &info) != 0) return std::strerror(errno);
  if (!S_ISDIR(info.st_mode)) return Tr("not a folder");
  if (info.st_uid != geteuid()) return Tr("the folder belongs to another user");
  // Only the write bits matter: mode 0755 passes, while 0775 fails on its group bit (0775 & 0022 =
  // 0020).
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Tr("others may write into the folder");
  return "";
}

void CreateFolders(const std::string& folder) {
  // The search starts at 1 to step over a leading slash. For "/a/b" the first round makes "/a";
  // then no slash is found and substr takes the whole "/a/b" as the last part.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    // EEXIST is the normal case for parents already there, and these keep the mode they have.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      throw std::runtime_error(
          Fill(Tr("cannot create the folder \"{1}\": {2}"), {part, std::strerror(errno)}));
    }
    if (slash == std::string::npos) break;
  }
  // mkdir also answers EEXIST when a plain file has the name, so the end result is looked at once
  // more and such a file becomes ENOTDIR.
  struct stat info {};
  int error = stat(folder.c_str(), &info) != 0 ? errno : S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
  if (error != 0) {
    throw std::runtime_error(
        Fill(Tr("cannot create the folder \"{1}\": {2}"), {folder, std::strerror(error)}));
  }
}

}  // namespace kerovan::platform
