// Looking for a sound file in the current folder, then in the installed data folder.
#include "app/SoundFolders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "app/InstallLayout.h"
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

std::string NotFoundText(const SoundFolders& folders, std::string_view name) {
  const std::string file = "the sound file \"" + std::string(name) + "\"";
  const std::string current = "the current folder \"" + folders.current + "\"";
  const std::string installed = "the installed data folder \"" + folders.installed + "\"";
  const std::string unknown =
      "the installed data folder is unknown (the program's own place cannot be read)";
  if (folders.current.empty()) {
    return folders.installed.empty() ? file + " cannot be looked for: " + unknown
                                     : file + " is not in " + installed;
  }
  if (folders.installed.empty()) return file + " is not in " + current + ", and " + unknown;
  return file + " is in neither " + current + " nor " + installed;
}

}  // namespace

SoundFolders FindSoundFolders() {
  return SoundFolders{SoundsFromStartFolder ? CurrentFolder() : "",
                      InstalledDataFolder(platform::ProgramFolder(), DataFolderFromProgram)};
}

std::string InstalledDataFolder(const std::string& programFolder, const std::string& fromProgram) {
  if (programFolder.empty()) return "";
  std::string folder =
      (std::filesystem::path(programFolder) / fromProgram).lexically_normal().string();
  // "." leaves a trailing separator, which the messages would show.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string LocateSoundFile(const SoundFolders& folders, std::string_view name) {
  for (const std::string& folder : {folders.current, folders.installed}) {
    if (folder.empty()) continue;
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (Present(path)) return path.string();
  }
  throw std::runtime_error(NotFoundText(folders, name));
}

}  // namespace kerovan::app
