// The generator itself: the same files on every run, and a clear failure naming the folder it
// cannot write to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kerovan::testing {
namespace {

const std::filesystem::path kDataDir = KEROVAN_DATA_DIR;
const std::string kGenerator = KEROVAN_SOUNDS_TOOL;
const char* const kFiles[] = {"Shot.wav",    "Click.wav", "Stick.wav", "Hyu.wav",
                              "Failure.wav", "Shift.wav", "Sound.mid", "Music.mid"};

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
    const std::string command = "'" + kGenerator + "' '" + out.string() + "' 2> '" + log + "'";
    return std::system(command.c_str());
  }

  std::filesystem::path dir_;
};

TEST_F(SoundGeneratorTest, MakesTheSameFilesAsTheBuildDid) {
  ASSERT_EQ(Run(dir_ / "again", (dir_ / "log").string()), 0);
  for (const char* name : kFiles) {
    const std::string built = ReadAll(kDataDir / name);
    ASSERT_FALSE(built.empty()) << name;
    EXPECT_TRUE(built == ReadAll(dir_ / "again" / name)) << name << " differs between runs";
  }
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
