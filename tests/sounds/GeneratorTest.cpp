// The generator itself: the same files on every run, the build's list of them the cue table's, and
// a clear failure naming the folder it cannot write to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "core/Cues.h"

namespace kerovan::testing {
namespace {

const std::string Generator = KEROVAN_SOUNDS_TOOL;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SoundGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kerovan-sounds-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  int Run(const std::filesystem::path& out, const std::string& log) {
    const std::string command = "'" + Generator + "' '" + out.string() + "' 2> '" + log + "'";
    return std::system(command.c_str());
  }

  std::filesystem::path dir_;
};

// Every file of the cue table, and nothing else.
TEST_F(SoundGeneratorTest, MakesTheSameFilesAsTheBuildDid) {
  ASSERT_EQ(Run(dir_ / "again", (dir_ / "log").string()), 0);
  for (const CueEntry& entry : CueTable) {
    const std::string built = ReadAll(DataDir / entry.file);
    ASSERT_FALSE(built.empty()) << entry.file;
    EXPECT_TRUE(built == ReadAll(dir_ / "again" / entry.file))
        << entry.file << " differs between runs";
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "again"), {}),
            static_cast<std::ptrdiff_t>(CueTable.size()));
}

// The build's list of the generated files (tools/sounds/CMakeLists.txt), which it installs and
// waits for, names the cue table's files in the table's order.
TEST(SoundFileList, IsTheCueTablesFiles) {
  std::istringstream built(KEROVAN_BUILT_SOUND_FILES);
  const std::vector<std::string> listed{std::istream_iterator<std::string>(built), {}};
  std::vector<std::string> table;
  for (const CueEntry& entry : CueTable) table.emplace_back(entry.file);
  EXPECT_EQ(listed, table);
}

TEST_F(SoundGeneratorTest, ReportsAFolderItCannotWriteTo) {
  std::ofstream(dir_ / "plain-file") << "not a folder";
  const std::filesystem::path out = dir_ / "plain-file" / "data";
  EXPECT_NE(Run(out, (dir_ / "log").string()), 0);
  const std::string log = ReadAll(dir_ / "log");
  EXPECT_NE(log.find("plain-file"), std::string::npos) << log;
}

}  // namespace
}  // namespace kerovan::testing
