// Each kind of setting's text, and the reader that goes through the table row by row.
#include "app/Settings.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {

// Letters A to Z only, whatever a locale would say of other bytes.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

// A key that is present takes its value when the setting's kind can read it; otherwise the
// setting keeps its default and the value is listed as junk.
void ReadSetting(const platform::IniText& text, const Setting& setting, ReadSettings& read) {
  // A missing key ends here, before anything is parsed, so it leaves the default in place and adds
  // nothing to the junk list.
  std::optional<std::string> written = text.Value(setting.key.section, setting.key.key);
  if (!written) return;
  // The generic lambda is compiled once for each kind in the variant, so a new kind must offer a
  // field pointer, byDefault, Parse, Expected and Text before this builds.
  std::visit(
      [&](const auto& kind) {
        if (auto value = kind.Parse(*written)) {
          read.settings.*kind.field = *value;
          return;
        }
        // The default is already in the field, because ReadSettings constructs its Settings with
        // it, so only the report is added. Volume=11 is listed as "11", "a whole number from 0 to
        // 10" and "10".
        read.junk.push_back({setting.key, *written, kind.Expected(), kind.Text(kind.byDefault)});
      },
      setting.kind);
}

}  // namespace

// The number and the switches hold no value before this loop, so a field without a row in
// SettingTable would stay indeterminate. Add a field and its row together.
Settings::Settings() {
  for (const Setting& setting : SettingTable) {
    std::visit([this](const auto& kind) { this->*kind.field = kind.byDefault; }, setting.kind);
  }
}

std::optional<int32_t> WholeNumber::Parse(const std::string& text) const {
  std::optional<int32_t> number = platform::ParseInt32(text);
  // A number out of range is refused here, not clamped: -3 in the file gives the default volume
  // 10, while Limit turns a -3 set by the game into 0.
  if (!number || *number < low || *number > high) return std::nullopt;
  return number;
}

std::string WholeNumber::Text(int32_t value) const { return std::to_string(value); }

std::string WholeNumber::Expected() const {
  return platform::Fill(platform::Tr("a whole number from {1} to {2}"), {Text(low), Text(high)});
}

// std::clamp requires low <= high, so each WholeNumber row must keep its bounds in that order.
int32_t WholeNumber::Limit(int32_t value) const { return std::clamp(value, low, high); }

std::optional<bool> Switch::Parse(const std::string& text) const {
  struct Word {
    const char* text;
    bool on;
  };
  constexpr std::array<Word, 8> Words = {{{"true", true},
                                          {"false", false},
                                          {"yes", true},
                                          {"no", false},
                                          {"on", true},
                                          {"off", false},
                                          {"1", true},
                                          {"0", false}}};
  const std::string lower = Lower(text);
  for (const Word& word : Words) {
    // The whole word must match: "Yes" is on, but "y" or "2" matches no entry and ends as junk.
    if (lower == word.text) return word.on;
  }
  return std::nullopt;
}

std::string Switch::Text(bool on) const { return on ? "true" : "false"; }

std::string Switch::Expected() const { return platform::Tr("true or false"); }

std::optional<std::string> FilePath::Parse(const std::string& text) const {
  // The empty test comes first because front() of an empty string is undefined. Empty text passes
  // as a valid value.
  if (!text.empty() && text.front() != '/') return std::nullopt;
  return text;
}

std::string FilePath::Expected() const { return platform::Tr("an absolute path, or nothing"); }

ReadSettings ParseSettings(std::string_view bytes) {
  const platform::IniText text(bytes);
  ReadSettings read;
  for (const Setting& setting : SettingTable) ReadSetting(text, setting, read);
  return read;
}

std::string ValueText(const Setting& setting, const Settings& settings) {
  return std::visit([&](const auto& kind) { return kind.Text(settings.*kind.field); },
                    setting.kind);
}

// The parameter is a copy, so the caller's settings stay as they were.
Settings WithinRange(Settings wanted) {
  for (const Setting& setting : SettingTable) {
    std::visit([&](const auto& kind) { wanted.*kind.field = kind.Limit(wanted.*kind.field); },
               setting.kind);
  }
  return wanted;
}

}  // namespace kerovan::app
