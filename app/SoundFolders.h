// Where the game finds its sound files: the folder it is started in first, then the installed data
// folder found from the program's own place (<bindir>/../share/kerovan), so that an installed,
// relocated or staged game starts from any folder. The build tree has no such folder.
#pragma once

#include <string>
#include <string_view>

namespace kerovan::app {

struct SoundFolders {
  std::string current;    // the folder the game was started in
  std::string installed;  // the installed data folder; empty when the program's place is unknown
};

// The two folders of this run. Throws std::runtime_error when the current folder cannot be read.
SoundFolders FindSoundFolders();

// The installed data folder of a program in `programFolder`, or empty for an empty one.
std::string InstalledDataFolder(const std::string& programFolder);

// The file `name` in the first folder where it is present, whatever it is: a file that is there
// but cannot be opened is not passed over, so that its own error is seen. Throws
// std::runtime_error naming both folders when neither holds it.
std::string LocateSoundFile(const SoundFolders& folders, std::string_view name);

}  // namespace kerovan::app
