// The folders of the Linux desktop a program uses: the per-user data folder (what it stores
// between runs), the per-user configuration folder (its settings), the per-user cache folder (what
// can be made again) and its own executable's folder.
#pragma once

#include <string>

namespace kerovan::platform {

// $XDG_DATA_HOME/<program>, or ~/.local/share/<program> when XDG_DATA_HOME is unset, empty or not
// an absolute path (as the desktop's base-directory rules say).
std::string UserDataFolder(const std::string& program);

// $XDG_CONFIG_HOME/<program>, or ~/.config/<program> when XDG_CONFIG_HOME is unset, empty or not an
// absolute path.
std::string UserConfigFolder(const std::string& program);

// The folder of the running program's executable, symbolic links resolved (from /proc/self/exe);
// empty when the system does not say.
std::string ProgramFolder();
// $XDG_CACHE_HOME/<program>, or ~/.cache/<program> by the same rules: what can be made again.
std::string UserCacheFolder(const std::string& program);

// Whether `folder` is a folder of this user's that no one else may write into (so that no one else
// can plant or swap a file in it). Empty when so, else the reason.
std::string NotPrivateReason(const std::string& folder);

// Creates `folder` and any missing parents (private to the user, as the desktop expects).
// Throws std::runtime_error naming the folder and the system's reason.
void CreateFolders(const std::string& folder);

}  // namespace kerovan::platform
