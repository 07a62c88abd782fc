// The game's translations as the built program finds them: in each language, the words drawn over
// the stage are translated, and every character of them is one the stage's font can draw.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "platform/Translation.h"
#include "view/Fonts.h"

namespace kerovan::app {
namespace {

// The code points of UTF-8 text (the catalogues' texts are checked as valid by msgfmt).
std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length && at + i < text.size(); ++i) {
      point = (point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    points.push_back(point);
    at += static_cast<size_t>(length);
  }
  return points;
}

std::vector<std::string> Languages() {
  std::istringstream words(KEROVAN_LANGUAGES);
  std::vector<std::string> languages;
  for (std::string language; words >> language;) languages.push_back(language);
  return languages;
}

TEST(Translations, WordsOverTheStageAreTranslatedIntoCharactersTheStageFontHas) {
  const view::Face face = view::OpenFace(view::StageFontFamily, view::StageFontPackage, 20);
  ASSERT_FALSE(Languages().empty());
  setenv("LC_ALL", "C.UTF-8", 1);
  for (const std::string& language : Languages()) {
    setenv("LANGUAGE", language.c_str(), 1);
    platform::SetUpTranslations(KEROVAN_LOCALE_DIR);
    const view::OverlayWords english;
    const view::OverlayWords words = OverlayWordsTranslated();
    const struct {
      const char* english;
      const char* translated;
    } pairs[] = {{english.pause, words.pause},
                 {english.volume, words.volume},
                 {english.muted, words.muted},
                 {english.optionsHint, words.optionsHint}};
    for (const auto& pair : pairs) {
      EXPECT_STRNE(pair.translated, pair.english) << language << ": not translated";
      for (char32_t point : CodePoints(pair.translated)) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(face.get(), point))
            << language << ": \"" << pair.translated << "\" has U+" << std::hex
            << static_cast<uint32_t>(point) << ", which the stage's font lacks";
      }
    }
  }
  unsetenv("LANGUAGE");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace kerovan::app
