// The high-score file: its place, the folder made on the first write, a failure naming the file, an
// unreadable file said once, a higher score of another copy kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/HighScoreFile.h"
#include "tests/platform/TempFolder.h"

namespace kerovan::app {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

TEST(HighScoreFile, FirstWriteCreatesTheFolderAndTheEntry) {
  TempFolder data;
  HighScoreFile file(data.File("kerovan"));
  EXPECT_EQ(file.Path(), data.File("kerovan/KRV.INI"));
  EXPECT_EQ(file.Read(0), 0);
  EXPECT_FALSE(std::filesystem::exists(data.File("kerovan"))) << "a read must create nothing";
  file.Write(0);
  EXPECT_EQ(ReadText(file.Path()), "[HIGHSCORE]\nKRVHS=0\n");
  file.Write(-12);
  EXPECT_EQ(file.Read(0), -12);
}

TEST(HighScoreFile, AFolderThatCannotBeMadeIsReportedNamingTheFile) {
  TempFolder data;
  WriteText(data.File("kerovan"), "in the way");
  HighScoreFile file(data.File("kerovan"));
  try {
    file.Write(100);
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(file.Path()), std::string::npos) << error.what();
  }
}

// The rules read the file at every deal: a file that is there but cannot be read is said once,
// naming it; a missing one (the first start) is not said at all.
TEST(HighScoreFile, AFileThatCannotBeReadIsSaidOnceAndMissingOneNever) {
  TempFolder data;
  std::ostringstream said;
  HighScoreFile file(data.File("kerovan"), said);
  EXPECT_EQ(file.Read(7), 7);
  EXPECT_EQ(said.str(), "") << "a missing file";
  std::filesystem::create_directories(file.Path());
  EXPECT_EQ(file.Read(7), 7);
  EXPECT_EQ(file.Read(7), 7);
  const std::string text = said.str();
  EXPECT_NE(text.find("\"" + file.Path() + "\""), std::string::npos) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// Two copies of the game share the file: the score another one stored meanwhile is kept when it is
// the higher; a missing, junk or unreadable entry gives way to the game's own.
TEST(HighScoreFile, WritingKeepsAHigherScoreStoredMeanwhile) {
  TempFolder data;
  HighScoreFile file(data.File("kerovan"));
  file.WriteKeepingHigher(200);
  EXPECT_EQ(file.Read(0), 200) << "no file yet";
  HighScoreFile(data.File("kerovan")).Write(99999);  // the other copy
  file.WriteKeepingHigher(200);
  EXPECT_EQ(file.Read(0), 99999);
  file.WriteKeepingHigher(100000);
  EXPECT_EQ(file.Read(0), 100000);
  WriteText(file.Path(), "[HIGHSCORE]\nKRVHS=lots\n");
  file.WriteKeepingHigher(-5);
  EXPECT_EQ(file.Read(0), -5);
}

}  // namespace
}  // namespace kerovan::app
