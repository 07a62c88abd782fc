// Reading the settings from a file's text: a number from 0 to 10 for the volume, and for each
// switch the words a person would write by hand (true/false, yes/no, on/off, 1/0, in any case).
#include "app/Settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "platform/IniFile.h"

namespace kerovan::app {

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<int32_t> ParseVolume(const std::string& text) {
  std::optional<int32_t> volume = platform::ParseInt32(text);
  if (!volume || *volume < 0 || *volume > MaxVolume) return std::nullopt;
  return volume;
}

std::optional<bool> ParseSwitch(const std::string& text) {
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
    if (lower == word.text) return word.on;
  }
  return std::nullopt;
}

// Reads one setting into `value`: left at its default when the key is missing, and also when the
// value is junk, which is then listed.
template <typename T, typename Parse, typename Text>
void ReadSetting(const platform::IniText& text, SettingKey key, Parse parse, Text show,
                 const char* expected, T& value, std::vector<JunkValue>& junk) {
  std::optional<std::string> written = text.Value(key.section, key.key);
  if (!written) return;
  if (auto parsed = parse(*written)) {
    value = *parsed;
    return;
  }
  junk.push_back({key, *written, expected, show(value)});
}

}  // namespace

std::string VolumeText(int32_t volume) { return std::to_string(volume); }

std::string SwitchText(bool on) { return on ? "true" : "false"; }

ReadSettings ParseSettings(std::string_view bytes) {
  const platform::IniText text(bytes);
  ReadSettings read;
  Settings& s = read.settings;
  const char* const aSwitch = "true or false";
  ReadSetting(text, VolumeKey, ParseVolume, VolumeText, "a whole number from 0 to 10", s.volume,
              read.junk);
  ReadSetting(text, MuteKey, ParseSwitch, SwitchText, aSwitch, s.mute, read.junk);
  ReadSetting(text, ColourMarksKey, ParseSwitch, SwitchText, aSwitch, s.colourMarks, read.junk);
  ReadSetting(text, FullScreenKey, ParseSwitch, SwitchText, aSwitch, s.fullScreen, read.junk);
  return read;
}

}  // namespace kerovan::app
