// Finding the sound files: the current folder first, the installed data folder next to the program
// after it, a file present in any form never passed over, and an error naming both folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "app/SoundFolders.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

using testing::TempFolder;
using testing::WriteText;

TEST(InstalledDataFolder, LiesBesideTheProgramsFolderWhereverTheInstallationIs) {
  struct Case {
    const char* programFolder;
    const char* expected;
  };
  for (Case c :
       {Case{"/usr/bin", "/usr/share/kerovan"}, Case{"/usr/local/bin", "/usr/local/share/kerovan"},
        Case{"/tmp/stage/usr/bin", "/tmp/stage/usr/share/kerovan"},
        Case{"/home/ann/games/kerovan/bin", "/home/ann/games/kerovan/share/kerovan"},
        Case{"", ""}}) {
    EXPECT_EQ(InstalledDataFolder(c.programFolder), c.expected) << c.programFolder;
  }
}

class SoundFoldersTest : public ::testing::Test {
 protected:
  std::string Find(const std::string& name) {
    return LocateSoundFile({current_.Path().string(), installed_.Path().string()}, name);
  }
  std::string ErrorOf(const SoundFolders& folders, const std::string& name) {
    try {
      LocateSoundFile(folders, name);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }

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
  for (const char* name : {"Shot.wav", "Click.wav", "Stick.wav"}) {
    WriteText(installed_.File(name), "installed");
  }
  std::filesystem::create_directory(current_.File("Shot.wav"));
  std::filesystem::create_symlink(current_.File("nowhere"), current_.File("Click.wav"));
  WriteText(current_.File("Stick.wav"), "");
  EXPECT_EQ(Find("Shot.wav"), current_.File("Shot.wav"));
  EXPECT_EQ(Find("Click.wav"), current_.File("Click.wav"));
  EXPECT_EQ(Find("Stick.wav"), current_.File("Stick.wav"));
}

TEST_F(SoundFoldersTest, AFileInNeitherFolderIsAnErrorNamingBoth) {
  const std::string both =
      ErrorOf({current_.Path().string(), installed_.Path().string()}, "Hyu.wav");
  EXPECT_EQ(both, "the sound file \"Hyu.wav\" is in neither the current folder \"" +
                      current_.Path().string() + "\" nor the installed data folder \"" +
                      installed_.Path().string() + "\"");
  const std::string unknown = ErrorOf({current_.Path().string(), ""}, "Hyu.wav");
  EXPECT_NE(unknown.find("\"Hyu.wav\" is not in the current folder \"" + current_.Path().string()),
            std::string::npos)
      << unknown;
  EXPECT_NE(unknown.find("installed data folder is unknown"), std::string::npos) << unknown;
}

// The build's own program has no installed data folder beside it: its tests behave as before.
TEST(FindSoundFolders, TheBuildTreeHasNoInstalledDataFolder) {
  const SoundFolders folders = FindSoundFolders();
  EXPECT_EQ(folders.current, std::filesystem::current_path().string());
  ASSERT_FALSE(folders.installed.empty());
  EXPECT_FALSE(std::filesystem::exists(folders.installed)) << folders.installed;
}

}  // namespace
}  // namespace kerovan::app
