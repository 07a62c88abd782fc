// Finding the stage's face and the dialog's face by family name, and the error for a missing one.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "view/Fonts.h"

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

}  // namespace
}  // namespace kerovan::view
