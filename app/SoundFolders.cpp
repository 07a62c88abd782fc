// Looking for a sound file in the current folder, then in the installed data folder.
#include "app/SoundFolders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/DataFolder.h"

namespace kerovan::app {

namespace {

std::string CurrentFolder() {
  char* folder = getcwd(nullptr, 0);
  if (folder == nullptr) {
    throw std::runtime_error(std::string("cannot read the current folder: ") +
                             std::strerror(errno));
  }
  std::string result(folder);
  std::free(folder);
  return result;
}

// Present in any form: a dangling link or a folder of that name is there too.
bool Present(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

}  // namespace

SoundFolders FindSoundFolders() {
  return SoundFolders{CurrentFolder(), InstalledDataFolder(platform::ProgramFolder())};
}

// KEROVAN_DATA_FROM_PROGRAM is the installed data folder relative to the installed program's
// folder (or an absolute folder), as the build's install folders give it.
std::string InstalledDataFolder(const std::string& programFolder) {
  if (programFolder.empty()) return "";
  const std::filesystem::path data = KEROVAN_DATA_FROM_PROGRAM;
  return (std::filesystem::path(programFolder) / data).lexically_normal().string();
}

std::string LocateSoundFile(const SoundFolders& folders, std::string_view name) {
  for (const std::string& folder : {folders.current, folders.installed}) {
    if (folder.empty()) continue;
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (Present(path)) return path.string();
  }
  const std::string file = "the sound file \"" + std::string(name) + "\"";
  const std::string current = "the current folder \"" + folders.current + "\"";
  if (folders.installed.empty()) {
    throw std::runtime_error(file + " is not in " + current +
                             ", and the installed data folder is unknown (the program's own "
                             "place cannot be read)");
  }
  throw std::runtime_error(file + " is in neither " + current +
                           " nor the installed data folder \"" + folders.installed + "\"");
}

}  // namespace kerovan::app
