// Finding the sound files: the current folder first, the installed data folder where the layout
// puts it after it, a file present in any form never passed over, and an error naming the folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/InstallLayout.h"
#include "app/SoundFolders.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

using testing::TempFolder;
using testing::WriteText;

// These tests check the path arithmetic, the search and its errors separately. The path cases
// compare strings for folders that need not exist, while the search cases run on two temporary
// folders standing in for the current and the installed one. A found file is checked by its full
// path, which tells which folder won, and a failed search by its whole message. The last test asks
// the running program for its own folders.
TEST(InstalledDataFolder, LiesWhereTheLayoutPutsItWhereverTheInstallationIs) {
  struct Case {
    const char* programFolder;
    const char* fromProgram;
    const char* expected;
  };
  // The relative part is resolved against the program's folder, so /usr/bin with ../share/kerovan
  // gives /usr/share/kerovan with no ".." left in it. An absolute second part replaces the
  // program's folder altogether, and an unknown (empty) program folder gives an empty result, not
  // a relative path.
  for (Case c : {Case{"/usr/bin", "../share/kerovan", "/usr/share/kerovan"},
                 Case{"/usr/local/bin", "../share/kerovan", "/usr/local/share/kerovan"},
                 Case{"/tmp/stage/usr/bin", "../share/kerovan", "/tmp/stage/usr/share/kerovan"},
                 Case{"/usr/games", "../share/games/kerovan", "/usr/share/games/kerovan"},
                 Case{"/opt/k/games", "../share/games/kerovan", "/opt/k/share/games/kerovan"},
                 Case{"/home/ann/kerovan", ".", "/home/ann/kerovan"},
                 Case{"/usr/bin", "/srv/kerovan/sounds", "/srv/kerovan/sounds"},
                 Case{"", "../share/kerovan", ""}}) {
    EXPECT_EQ(InstalledDataFolder(c.programFolder, c.fromProgram), c.expected)
        << c.programFolder << " " << c.fromProgram;
  }
}

class SoundFoldersTest : public ::testing::Test {
 protected:
  std::string Find(const std::string& name) {
    return LocateSoundFile({current_.Path().string(), installed_.Path().string()}, name);
  }
  // Returns an empty string when nothing is thrown, so a search that wrongly succeeds fails the
  // comparison with the expected message.
  std::string ErrorOf(const SoundFolders& folders, const std::string& name) {
    try {
      LocateSoundFile(folders, name);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }

  // GoogleTest builds a new fixture for each test, so files written by one test are not seen by
  // the next.
  TempFolder current_;
  TempFolder installed_;
};

TEST_F(SoundFoldersTest, TheCurrentFolderComesFirstAndTheInstalledOneAfterIt) {
  WriteText(current_.File("Shot.wav"), "here");
  WriteText(installed_.File("Shot.wav"), "installed");
  WriteText(installed_.File("Music.mid"), "installed");
  EXPECT_EQ(Find("Shot.wav"), current_.File("Shot.wav"));
  EXPECT_EQ(Find("Music.mid"), installed_.File("Music.mid"));
}

// A file that is there but cannot be played is the current folder's: its own error is shown.
TEST_F(SoundFoldersTest, AFilePresentInAnyFormIsNotPassedOver) {
  // Each name also has a good installed copy, so passing over the current folder's entry would
  // show up as the installed path.
  for (const char* name : {"Shot.wav", "Click.wav", "Stick.wav"}) {
    WriteText(installed_.File(name), "installed");
  }
  std::filesystem::create_directory(current_.File("Shot.wav"));
  // The link's target does not exist, so a check that follows links would report the file as
  // absent.
  std::filesystem::create_symlink(current_.File("nowhere"), current_.File("Click.wav"));
  WriteText(current_.File("Stick.wav"), "");
  EXPECT_EQ(Find("Shot.wav"), current_.File("Shot.wav"));
  EXPECT_EQ(Find("Click.wav"), current_.File("Click.wav"));
  EXPECT_EQ(Find("Stick.wav"), current_.File("Stick.wav"));
}

TEST_F(SoundFoldersTest, AFileInNoFolderIsAnErrorNamingTheFoldersLookedIn) {
  const std::string current = current_.Path().string(), installed = installed_.Path().string();
  const std::string file = "the sound file \"Hyu.wav\" ";
  const std::string unknown =
      "the installed data folder is unknown (the program's own place cannot be read)";
  struct Case {
    SoundFolders folders;
    std::string expected;
  };
  for (const Case& c : {
           Case{{current, installed},
                file + "is in neither the current folder \"" + current +
                    "\" nor the installed data folder \"" + installed + "\""},
           Case{{current, ""},
                file + "is not in the current folder \"" + current + "\", and " + unknown},
           Case{{"", installed},
                file + "is not in the installed data folder \"" + installed + "\""},
           Case{{"", ""}, file + "cannot be looked for: " + unknown},
       }) {
    EXPECT_EQ(ErrorOf(c.folders, "Hyu.wav"), c.expected);
  }
}

// Without the start folder (as a build may choose), a file there is not taken.
TEST_F(SoundFoldersTest, AnEmptyCurrentFolderIsNotLookedIn) {
  WriteText(installed_.File("Shot.wav"), "installed");
  const std::filesystem::path here = std::filesystem::current_path();
  // With Shot.wav in the process's current folder, an empty folder joined to the name would find
  // it as a relative path.
  std::filesystem::current_path(current_.Path());
  WriteText(current_.File("Shot.wav"), "here");
  const std::string found = LocateSoundFile({"", installed_.Path().string()}, "Shot.wav");
  // The current folder belongs to the whole process, so it is put back before the result is
  // checked.
  std::filesystem::current_path(here);
  EXPECT_EQ(found, installed_.File("Shot.wav"));
}

// The build's own program has no installed data folder beside it: its tests behave as before.
TEST(FindSoundFolders, TheBuildTreeHasNoInstalledDataFolder) {
  const SoundFolders folders = FindSoundFolders();
  EXPECT_EQ(folders.current, SoundsFromStartFolder ? std::filesystem::current_path().string() : "");
  // An empty path does not exist either, so without this the next check would pass for an unknown
  // folder.
  ASSERT_FALSE(folders.installed.empty());
  EXPECT_FALSE(std::filesystem::exists(folders.installed)) << folders.installed;
}

}  // namespace
}  // namespace kerovan::app
