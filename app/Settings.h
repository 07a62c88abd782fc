// The player's settings, kept between runs in the settings file: the volume and the mute of the
// sound, the colour marks and the full screen. What a file's text says is read here, from bytes,
// without any file: start-up, the tests and a fuzzer call the same reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kerovan::app {

constexpr int32_t MaxVolume = 10;  // the volume goes from 0 (silent) to 10 (full) in ten steps

struct Settings {
  int32_t volume = MaxVolume;
  bool mute = false;
  bool colourMarks = false;
  bool fullScreen = false;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Where a setting stands in the file.
struct SettingKey {
  const char* section;
  const char* key;
};

constexpr SettingKey VolumeKey{"Sound", "Volume"};
constexpr SettingKey MuteKey{"Sound", "Mute"};
constexpr SettingKey ColourMarksKey{"Display", "ColourMarks"};
constexpr SettingKey FullScreenKey{"Display", "FullScreen"};

// A key whose value the reader could not use; the setting then has its default.
struct JunkValue {
  SettingKey key;
  std::string value;
  std::string expected;  // what the value may be, e.g. "a whole number from 0 to 10"
  std::string fallback;  // the default it was given, as the file would write it
};

struct ReadSettings {
  Settings settings;
  std::vector<JunkValue> junk;
};

// The settings a settings file's bytes give: each from its key, or the default where the key is
// missing or its value is junk (each junk value listed). Any bytes at all are accepted.
ReadSettings ParseSettings(std::string_view bytes);

// A value as the file writes it: the volume as a number, a switch as "true" or "false".
std::string VolumeText(int32_t volume);
std::string SwitchText(bool on);

}  // namespace kerovan::app
