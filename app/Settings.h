// The player's settings, kept between runs in the settings file, and the one table that says of
// each where it stands in the file, what values it takes and what it is when the file says
// nothing. Reading a file's text, writing a value, the defaults and the words for a junk value all
// come from that table. What a file's text says is read here, from bytes, without any file:
// start-up, the tests and a fuzzer call the same reader.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kerovan::app {

constexpr int32_t MaxVolume = 10;  // the volume goes from 0 (silent) to 10 (full) in ten steps

// One field for each row of SettingTable, which gives them their defaults.
struct Settings {
  Settings();  // every setting at its default
  int32_t volume;
  bool mute;
  bool colourMarks;
  bool fullScreen;
  std::string soundFont;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// Where a setting stands in the file.
struct SettingKey {
  const char* section;
  const char* key;
};

// The kinds of value a setting holds. Each names its field of Settings and its default, and knows
// its own text: Parse reads what a file says (nothing when it is junk), Text writes a value as the
// file keeps it, Expected says in words what a value may be, Limit brings a value that the game
// sets within what the file may hold.

// A whole number from `low` to `high`.
struct WholeNumber {
  using Value = int32_t;
  Value Settings::*field;
  Value byDefault;
  Value low;
  Value high;
  std::optional<Value> Parse(const std::string& text) const;
  std::string Text(Value value) const;
  std::string Expected() const;
  Value Limit(Value value) const;
};

// On or off: written "true" or "false", read from any of the words a person would write by hand
// (true/false, yes/no, on/off, 1/0, in any case).
struct Switch {
  using Value = bool;
  Value Settings::*field;
  Value byDefault;
  std::optional<Value> Parse(const std::string& text) const;
  std::string Text(Value on) const;
  std::string Expected() const;
  Value Limit(Value on) const { return on; }
};

// A file named by its absolute path, or nothing (written empty) for the game's own choice.
struct FilePath {
  using Value = std::string;
  Value Settings::*field;
  const char* byDefault;
  std::optional<Value> Parse(const std::string& text) const;
  std::string Text(const Value& path) const { return path; }
  std::string Expected() const;
  Value Limit(const Value& path) const { return path; }
};

using SettingKind = std::variant<WholeNumber, Switch, FilePath>;

struct Setting {
  SettingKey key;
  SettingKind kind;
};

// Every setting of the file, in the order a junk value of each is reported.
inline constexpr std::array<Setting, 5> SettingTable = {{
    {{"Sound", "Volume"},
     WholeNumber{.field = &Settings::volume, .byDefault = MaxVolume, .low = 0, .high = MaxVolume}},
    {{"Sound", "Mute"}, Switch{.field = &Settings::mute, .byDefault = false}},
    // The General MIDI soundfont of the music; nothing: the first of Debian's that can be read.
    {{"Sound", "SoundFont"}, FilePath{.field = &Settings::soundFont, .byDefault = ""}},
    {{"Display", "ColourMarks"}, Switch{.field = &Settings::colourMarks, .byDefault = false}},
    {{"Display", "FullScreen"}, Switch{.field = &Settings::fullScreen, .byDefault = false}},
}};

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

// The value of `setting` in `settings` as the file writes it ("7", "true").
std::string ValueText(const Setting& setting, const Settings& settings);

// `wanted` with each value brought within what the file may hold (a volume of 11 is 10).
Settings WithinRange(Settings wanted);

}  // namespace kerovan::app
