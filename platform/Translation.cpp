// Setting up gettext for the game's catalogue, and filling the arguments into a translated text.
#include "platform/Translation.h"

#include <libintl.h>

#include <clocale>
#include <vector>

namespace kerovan::platform {

// LC_CTYPE stays "C": taken from a UTF-8 environment it makes SDL write the window's WM_NAME in the
// locale's own encoding, which X tools reading WM_NAME cannot read. The translations come in UTF-8
// all the same, bound below.
void SetUpTranslations(const std::string& localeFolder) {
  std::setlocale(LC_MESSAGES, "");
  bindtextdomain(TextDomain, localeFolder.c_str());
  bind_textdomain_codeset(TextDomain, "UTF-8");
  // The C library's own messages (strerror's, in the reasons our messages give) come in UTF-8 too,
  // not as question marks.
  bind_textdomain_codeset("libc", "UTF-8");
}

const char* Tr(const char* english) { return dgettext(TextDomain, english); }

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> given(args);
  std::string text;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const bool placeholder = pattern[at] == '{' && at + 2 < pattern.size() &&
                             pattern[at + 2] == '}' && pattern[at + 1] >= '1' &&
                             pattern[at + 1] <= '9';
    const size_t index = placeholder ? static_cast<size_t>(pattern[at + 1] - '1') : 0;
    if (placeholder && index < given.size()) {
      text += given[index];
      at += 2;
    } else {
      text += pattern[at];
    }
  }
  return text;
}

}  // namespace kerovan::platform
