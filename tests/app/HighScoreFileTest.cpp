// The high-score file: its place, the folder made on the first write, a failure naming the file.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kerovan::app
