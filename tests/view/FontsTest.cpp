// Finding the stage's face and the dialog's face by family name, and the error for a missing one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "view/Fonts.h"
#include "view/StagePainter.h"

namespace kerovan::view {
namespace {

TEST(FindFontFile, FindsTheProportionalGothicByFamilyName) {
  std::string file = FindFontFile("IPAPGothic", "fonts-ipafont-gothic");
  // The fixed-width IPAGothic (ipag.ttf) is what a language query returns; it must not be taken.
  EXPECT_NE(file.find("ipagp.ttf"), std::string::npos) << file;
}

TEST(FindFontFile, FindsTheProportionalMinchoByFamilyName) {
  std::string file = FindFontFile("IPAPMincho", "fonts-ipafont-mincho");
  EXPECT_NE(file.find("ipamp.ttf"), std::string::npos) << file;
}

TEST(FindFontFile, MissingFamilyNamesFamilyAndPackage) {
  try {
    FindFontFile("NoSuchFamilyKerovan", "fonts-kerovan-none");
    FAIL() << "a missing family must throw";
  } catch (const std::runtime_error& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("NoSuchFamilyKerovan"), std::string::npos) << message;
    EXPECT_NE(message.find("fonts-kerovan-none"), std::string::npos) << message;
  }
}

// A machine without the font package: fontconfig configured with no font folder at all.
TEST(FindFontFile, PainterWithoutTheFontNamesThePackageToInstall) {
  const auto conf = std::filesystem::path(KEROVAN_TEST_OUTPUT_DIR) / "no-fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  ASSERT_EQ(setenv("FONTCONFIG_FILE", conf.c_str(), 1), 0);
  std::string message;
  try {
    StagePainter painter;
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  unsetenv("FONTCONFIG_FILE");
  EXPECT_NE(message.find("IPAPGothic"), std::string::npos) << message;
  EXPECT_NE(message.find("fonts-ipafont-gothic"), std::string::npos) << message;
  EXPECT_NE(FindFontFile("IPAPGothic", "fonts-ipafont-gothic").find("ipagp.ttf"),
            std::string::npos);
}

}  // namespace
}  // namespace kerovan::view
