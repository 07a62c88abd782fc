// The settings file on disk: defaults without a file, one line per junk value and no rewrite for
// it, a write only when a setting changes that keeps every other line, and one message in a run
// when the file cannot be read or written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "app/SettingsFile.h"
#include "tests/app/SettingsOf.h"
#include "tests/platform/TempFolder.h"
#include "tests/platform/WithoutWriteOverride.h"

namespace kerovan::app {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

using testing::SettingsOf;

int CountLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string Folder() const { return config_.File("kerovan"); }
  std::string Path() const { return config_.File("kerovan/kerovan.ini"); }
  void Write(const std::string& text) {
    std::filesystem::create_directories(Folder());
    WriteText(Path(), text);
  }

  TempFolder config_;
  std::ostringstream messages_;
  SettingsFile file_{Folder(), messages_};
};

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsAndWritesNothing) {
  EXPECT_EQ(file_.Path(), Path());
  EXPECT_EQ(file_.Load(), Settings{});
  file_.SetColourMarks(false);  // unchanged: nothing to write
  file_.SetVolume(MaxVolume);
  EXPECT_FALSE(std::filesystem::exists(Folder())) << "an unchanged setting created the folder";
  EXPECT_EQ(messages_.str(), "");
}

TEST_F(SettingsFileTest, AChangeCreatesTheFolderAndTheFileWithThatKeyOnly) {
  file_.Load();
  file_.SetColourMarks(true);
  EXPECT_EQ(ReadText(Path()), "[Display]\nColourMarks=true\n");
  file_.SetVolume(4);
  file_.SetVolume(99);  // clamped to the loudest
  file_.SetMute(true);
  file_.SetFullScreen(true);
  EXPECT_EQ(ReadText(Path()),
            "[Display]\nColourMarks=true\nFullScreen=true\n[Sound]\nVolume=10\nMute=true\n");
  EXPECT_EQ(file_.Current(), SettingsOf(10, true, true, true));
  SettingsFile again(Folder(), messages_);
  EXPECT_EQ(again.Load(), SettingsOf(10, true, true, true)) << "the next start is as it was left";
  EXPECT_EQ(messages_.str(), "");
}

TEST_F(SettingsFileTest, JunkGivesOneLineEachAndTheFileStaysAsItWas) {
  const std::string text =
      "; my settings\n[Sound]\nVolume=loud\nMute=true\n[Display]\nColourMarks=2\nLeft=3\n";
  Write(text);
  struct stat before {};
  ASSERT_EQ(stat(Path().c_str(), &before), 0);
  EXPECT_EQ(file_.Load(), SettingsOf(10, true, false, false));
  const std::string said = messages_.str();
  EXPECT_EQ(CountLines(said), 2) << said;
  EXPECT_NE(said.find("Kerovan: \"" + Path() +
                      "\": [Sound] Volume=loud is not a whole number "
                      "from 0 to 10; using 10\n"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("[Display] ColourMarks=2 is not true or false; using false"),
            std::string::npos)
      << said;
  struct stat after {};
  ASSERT_EQ(stat(Path().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(ReadText(Path()), text);

  // A change writes its own key only: the junk, the comment and the other keys stay.
  file_.SetFullScreen(true);
  EXPECT_EQ(ReadText(Path()),
            "; my settings\n[Sound]\nVolume=loud\nMute=true\n[Display]\n"
            "ColourMarks=2\nLeft=3\nFullScreen=true\n");
  EXPECT_EQ(CountLines(messages_.str()), 2);
}

// Several settings at once (the defaults restored, say): every key that changed is written.
TEST_F(SettingsFileTest, ApplyWritesEveryKeyThatChanged) {
  Write("[Sound]\nVolume=5\n[Display]\nColourMarks=true\nFullScreen=false\n");
  file_.Load();
  file_.Apply(SettingsOf(5, true, false, false));
  EXPECT_EQ(ReadText(Path()),
            "[Sound]\nVolume=5\nMute=true\n[Display]\nColourMarks=false\nFullScreen=false\n");
  file_.Apply(Settings{});
  EXPECT_EQ(ReadText(Path()),
            "[Sound]\nVolume=10\nMute=false\n[Display]\nColourMarks=false\nFullScreen=false\n");
  EXPECT_EQ(file_.Current(), Settings{});
  EXPECT_EQ(messages_.str(), "");
}

// The game plays on with the settings in memory; what went wrong is said once in the run.
TEST_F(SettingsFileTest, AFolderInPlaceOfTheFileIsReportedOnce) {
  std::filesystem::create_directories(Path());
  EXPECT_EQ(file_.Load(), Settings{});
  file_.SetColourMarks(true);
  file_.SetVolume(3);
  EXPECT_EQ(file_.Current(), SettingsOf(3, false, true, false));
  const std::string said = messages_.str();
  EXPECT_EQ(CountLines(said), 1) << said;
  EXPECT_NE(said.find("\"" + Path() + "\": Is a directory"), std::string::npos) << said;
  EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(SettingsFileTest, AnUnwritableFolderIsReportedOnceAndTheFileKept) {
  testing::WithoutWriteOverride asAnyUser;
  Write("[Sound]\nVolume=5\n");
  chmod(Folder().c_str(), 0500);
  EXPECT_EQ(file_.Load().volume, 5);
  file_.SetVolume(6);
  file_.SetMute(true);
  file_.SetColourMarks(true);
  EXPECT_EQ(file_.Current(), SettingsOf(6, true, true, false));
  const std::string said = messages_.str();
  EXPECT_EQ(CountLines(said), 1) << said;
  EXPECT_NE(said.find("cannot write \"" + Path() + "\": Permission denied"), std::string::npos)
      << said;
  EXPECT_EQ(ReadText(Path()), "[Sound]\nVolume=5\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), {}), 1)
      << "a temporary file was left behind";
}

TEST_F(SettingsFileTest, AFileWhereTheFolderShouldBeIsReportedOnce) {
  WriteText(Folder(), "in the way");
  EXPECT_EQ(file_.Load(), Settings{});
  file_.SetColourMarks(true);
  file_.SetFullScreen(true);
  const std::string said = messages_.str();
  EXPECT_EQ(CountLines(said), 1) << said;
  EXPECT_NE(said.find(Folder()), std::string::npos) << said;
}

}  // namespace
}  // namespace kerovan::app
