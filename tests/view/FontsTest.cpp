// Finding the stage's face and the dialog's face by family name, and the error for a missing one;
// opening a face at the screen's 96 dots per inch, with SDL_ttf started while any face is open.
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

// Heights measured with IPAPGothic at 96 dots per inch; at the display's own figure (Xvfb says
// 100) or at 72 they differ.
TEST(OpenFace, SizesArePointsAtNinetySixDotsPerInch) {
  const struct {
    int points;
    int height;
  } cases[] = {{18, 24}, {20, 27}, {30, 40}, {58, 78}};
  for (const auto& c : cases) {
    const Face face = OpenFace(StageFontFamily, StageFontPackage, c.points);
    EXPECT_EQ(TTF_FontHeight(face.get()), c.height) << c.points << " points";
    ASSERT_TRUE(ResizeFace(face.get(), 58));
    EXPECT_EQ(TTF_FontHeight(face.get()), 78) << "resized from " << c.points << " points";
  }
}

// The stage, the overlay and the dialog each open and close faces of their own: one closing its
// last face must not stop SDL_ttf under another's.
TEST(OpenFace, SdlTtfRunsWhileAnyFaceIsOpen) {
  const int before = TTF_WasInit();
  Face first = OpenFace(StageFontFamily, StageFontPackage, 18);
  Face second = OpenFace("IPAPMincho", "fonts-ipafont-mincho", 36);
  EXPECT_EQ(TTF_WasInit(), before + 2);
  first.reset();
  int width = 0;
  int height = 0;
  ASSERT_EQ(TTF_SizeUTF8(second.get(), "Game Over", &width, &height), 0) << TTF_GetError();
  EXPECT_GT(width, 0);
  second.reset();
  EXPECT_EQ(TTF_WasInit(), before);
}

TEST(OpenFontFile, AFileThatIsNoFontIsNamedWithTheReason) {
  const auto file = std::filesystem::path(KEROVAN_TEST_OUTPUT_DIR) / "not-a-font.ttf";
  std::ofstream(file) << "not a font\n";
  const int before = TTF_WasInit();
  try {
    OpenFontFile(file.string(), 12);
    FAIL() << "a file that is no font must throw";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("\"" + file.string() + "\" at 12 points: "), std::string::npos)
        << message;
  }
  EXPECT_EQ(TTF_WasInit(), before) << "SDL_ttf stayed started for a face that never opened";
}

}  // namespace
}  // namespace kerovan::view
