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
#include "platform/Translation.h"

namespace kerovan::app {

namespace {

std::string CurrentFolder() {
  // With a null buffer and size 0, getcwd allocates a buffer of the length needed, which is why
  // the result is released with free after being copied.
  char* folder = getcwd(nullptr, 0);
  if (folder == nullptr) {
    throw std::runtime_error(platform::Fill(platform::Tr("cannot read the current folder: {1}"),
                                            {std::strerror(errno)}));
  }
  std::string result(folder);
  std::free(folder);
  return result;
}

// Present in any form: a dangling link or a folder of that name is there too.
bool Present(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status looks at the link itself and does not follow it. With an error code it does not
  // throw, and a failure other than "not found", such as a denied permission, gives another type
  // and so counts as present.
  return std::filesystem::symlink_status(path, error).type() !=
         std::filesystem::file_type::not_found;
}

// An empty folder was not searched, so each of the four combinations has its own sentence and no
// message shows an empty path.
std::string NotFoundText(const SoundFolders& folders, std::string_view name) {
  using platform::Fill;
  using platform::Tr;
  const std::string file(name);
  if (folders.current.empty() && folders.installed.empty()) {
    return Fill(Tr("the sound file \"{1}\" cannot be looked for: the installed data folder is "
                   "unknown (the program's own place cannot be read)"),
                {file});
  }
  if (folders.current.empty()) {
    return Fill(Tr("the sound file \"{1}\" is not in the installed data folder \"{2}\""),
                {file, folders.installed});
  }
  if (folders.installed.empty()) {
    return Fill(Tr("the sound file \"{1}\" is not in the current folder \"{2}\", and the "
                   "installed data folder is unknown (the program's own place cannot be read)"),
                {file, folders.current});
  }
  return Fill(Tr("the sound file \"{1}\" is in neither the current folder \"{2}\" nor the "
                 "installed data folder \"{3}\""),
              {file, folders.current, folders.installed});
}

}  // namespace

SoundFolders FindSoundFolders() {
  // CurrentFolder runs only when the build looks there, so an unreadable current folder cannot
  // stop a build that leaves it out.
  return SoundFolders{SoundsFromStartFolder ? CurrentFolder() : "",
                      InstalledDataFolder(platform::ProgramFolder(), DataFolderFromProgram)};
}

std::string InstalledDataFolder(const std::string& programFolder, const std::string& fromProgram) {
  // Joining onto an empty path would leave "../share/kerovan", which would be resolved against the
  // current folder.
  if (programFolder.empty()) return "";
  // The path is worked out as text, without touching the disk: "/usr/bin" with "../share/kerovan"
  // gives "/usr/share/kerovan". An absolute `fromProgram` replaces the program's folder in the
  // join.
  std::string folder =
      (std::filesystem::path(programFolder) / fromProgram).lexically_normal().string();
  // "." leaves a trailing separator, which the messages would show.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string LocateSoundFile(const SoundFolders& folders, std::string_view name) {
  for (const std::string& folder : {folders.current, folders.installed}) {
    // Without this skip, an empty folder joined with the name would be a relative path, and the
    // current folder would be searched even when it is left out.
    if (folder.empty()) continue;
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (Present(path)) return path.string();
  }
  throw std::runtime_error(NotFoundText(folders, name));
}

}  // namespace kerovan::app
