// The per-user data and cache folders of the Linux desktop, where a program keeps what it stores
// between runs.
#pragma once

#include <string>

namespace kerovan::platform {

// $XDG_DATA_HOME/<program>, or ~/.local/share/<program> when XDG_DATA_HOME is unset, empty or not
// an absolute path (as the desktop's base-directory rules say).
std::string UserDataFolder(const std::string& program);

// $XDG_CACHE_HOME/<program>, or ~/.cache/<program> by the same rules: what can be made again.
std::string UserCacheFolder(const std::string& program);

// Creates `folder` and any missing parents (private to the user, as the desktop expects).
// Throws std::runtime_error naming the folder and the system's reason.
void CreateFolders(const std::string& folder);

}  // namespace kerovan::platform
