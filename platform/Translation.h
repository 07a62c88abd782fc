// The player's language for what the game says outside its stage: messages, labels over the stage,
// --help. Texts are written in English in the code and looked up in the game's gettext catalogue
// (po/), installed beside the program; a text without a translation stays English.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kerovan::platform {

// The catalogue's name: kerovan.mo in each language's LC_MESSAGES folder.
inline constexpr const char* TextDomain = "kerovan";

// Takes the language of messages (LC_MESSAGES, and LANGUAGE as gettext reads it) from the
// environment, and nothing else: numbers, letter case and the character set stay as ever, and the
// translations come in UTF-8. The catalogues are looked for in `localeFolder`.
void SetUpTranslations(const std::string& localeFolder);

// The player's language's text for `english`, or `english` itself. The update script (po/update.sh)
// collects every literal handed to Tr.
const char* Tr(const char* english);

// Marks `english` for the catalogue where a table holds it; Tr translates it where it is shown.
constexpr const char* TrMark(const char* english) { return english; }

// `pattern` with each {1}, {2} ... replaced by the argument of that number, so that a translation
// may put them in its own order. A number without an argument stays as written.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args);

}  // namespace kerovan::platform
