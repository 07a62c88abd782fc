// The game's translations as the built program finds them: in each language, the words drawn over
// the stage are translated, and every character of them is one the stage's font can draw; so is
// every character of every translation in the catalogue's source (the options, the score table,
// the name entry and the messages alike), and none is left empty.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Statistics.h"
#include "app/WatchProcess.h"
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

// The text of a quoted po line ("...", its escapes undone).
std::string Unquoted(const std::string& line) {
  std::string text;
  const size_t first = line.find('"');
  const size_t last = line.rfind('"');
  for (size_t at = first + 1; at < last; ++at) {
    if (line[at] == '\\' && at + 1 < last) {
      ++at;
      text += line[at] == 'n' ? '\n' : line[at];
    } else {
      text += line[at];
    }
  }
  return text;
}

struct Message {
  std::string english;
  std::string translated;
};

// The messages of a po file, the header left out.
std::vector<Message> Messages(const std::string& path) {
  std::ifstream in(path);
  std::vector<Message> messages;
  std::string* into = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("msgid ")) {
      messages.push_back({});
      into = &messages.back().english;
    } else if (line.starts_with("msgstr ")) {
      into = &messages.back().translated;
    } else if (!line.starts_with("\"")) {
      into = nullptr;
      continue;
    }
    if (into != nullptr) *into += Unquoted(line);
  }
  std::erase_if(messages, [](const Message& m) { return m.english.empty(); });
  return messages;
}

TEST(Translations, EveryTranslationIsThereInCharactersTheStageFontHas) {
  const view::Face face = view::OpenFace(view::StageFontFamily, view::StageFontPackage, 20);
  for (const std::string& language : Languages()) {
    const std::vector<Message> messages =
        Messages(std::string(KEROVAN_SOURCE_DIR) + "/po/" + language + ".po");
    ASSERT_GT(messages.size(), 100U) << language;
    for (const Message& message : messages) {
      EXPECT_FALSE(message.translated.empty()) << language << ": \"" << message.english << "\"";
      for (char32_t point : CodePoints(message.translated)) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(face.get(), point))
            << language << ": \"" << message.translated << "\" has U+" << std::hex
            << static_cast<uint32_t>(point) << ", which the stage's font lacks";
      }
    }
  }
}

// Under LANGUAGE=ja the table's refusal and the statistics' report are Japanese; under no language
// they are English again.
TEST(Translations, TheTablesWordsAndTheStatisticsFollowTheLanguage) {
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANGUAGE", "ja", 1);
  platform::SetUpTranslations(KEROVAN_LOCALE_DIR);
  WatchRefusal refusal;
  RunFileInFolder("/nonexistent", "../x", refusal);
  EXPECT_EQ(refusal.shown, "記録のファイル名が正しくありません。");
  EXPECT_TRUE(StatisticsReport({}).starts_with("プレイしたゲーム: 0\n")) << StatisticsReport({});
  unsetenv("LANGUAGE");
  std::setlocale(LC_ALL, "C");
  RunFileInFolder("/nonexistent", "../x", refusal);
  EXPECT_EQ(refusal.shown, "This game's recording is not a file of the replays folder.");
}

}  // namespace
}  // namespace kerovan::app
