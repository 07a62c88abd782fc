// Where the game finds its sound files: the folder it is started in first (unless the build leaves
// it out), then the installed data folder found from the program's own place (such as
// <bindir>/../share/kerovan), so that an installed, relocated or staged game starts from any
// folder. The build tree has no such folder.
#pragma once

#include <string>
#include <string_view>

namespace kerovan::app {

struct SoundFolders {
  std::string current;    // the folder the game was started in; empty when it is not looked in
  std::string installed;  // the installed data folder; empty when the program's place is unknown
};

// The folders of this run, as the build's install layout gives them (app/InstallLayout.h). Throws
// std::runtime_error when the current folder is looked in and cannot be read.
SoundFolders FindSoundFolders();

// The installed data folder of a program in `programFolder`, given as `fromProgram` relative to
// the program's folder (or absolute); empty for an empty `programFolder`.
std::string InstalledDataFolder(const std::string& programFolder, const std::string& fromProgram);

// The file `name` in the first folder where it is present, whatever it is: a file that is there
// but cannot be opened is not passed over, so that its own error is seen. An empty folder is not
// looked in. Throws std::runtime_error naming the folders looked in when none holds it.
std::string LocateSoundFile(const SoundFolders& folders, std::string_view name);

}  // namespace kerovan::app
