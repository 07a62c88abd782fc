// Reading the settings from a file's bytes: every value each setting takes, the defaults for
// missing keys, junk values listed with the default they were given, and any bytes at all; the
// table's rows themselves, every setting shown in the README and the manual page, and the
// soundfont the sound is set up with.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/Settings.h"
#include "app/Start.h"
#include "tests/app/SettingsOf.h"

namespace kerovan::app {
namespace {

// One row of the table below: `name` is printed when a comparison fails. `expected` is compared
// whole, and `junkKeys` as an ordered list, so a key that is missing, extra or out of order fails
// the row.
struct ParseCase {
  const char* name;
  std::string text;
  Settings expected;
  std::vector<std::string> junkKeys;  // "Section/Key" of each junk value, in the reader's order
};

using testing::SettingsOf;

// Every byte of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the NUL that ends the literal, hence N - 1. The length is passed because a string
  // built from the pointer alone would stop at the first NUL: "\x02\0\xfe" would give one byte
  // instead of three.
  return std::string(text, N - 1);
}

// Written out as values, not as Settings{}, so the rows that expect it pin the parser's defaults
// to volume 10, every switch off and no soundfont. It has to stay above ParseCases, whose rows
// copy it while they are initialised.
const Settings Defaults = SettingsOf(10, false, false, false);

// Two kinds of bad input are kept apart. A known key in its own section with an unusable value
// gets its default and is listed as junk; an unknown key, or a known one in the wrong section, is
// passed over without being listed. An out-of-range volume takes the default, not the nearest end:
// Volume=-1 reads as 10, not 0.
const ParseCase ParseCases[] = {
    {"empty", "", Defaults, {}},
    {"all set",
     "[Sound]\nVolume=3\nMute=true\n[Display]\nColourMarks=true\nFullScreen=true\n",
     SettingsOf(3, true, true, true),
     {}},
    {"all cleared",
     "[Sound]\nVolume=0\nMute=false\n[Display]\nColourMarks=false\nFullScreen=false\n",
     SettingsOf(0, false, false, false),
     {}},
    {"names in another case",
     "[sound]\nvolume=7\n[DISPLAY]\ncolourmarks=TRUE\n",
     SettingsOf(7, false, true, false),
     {}},
    {"spaces around", "  [ Sound ]\n  Volume =  4  \n", SettingsOf(4, false, false, false), {}},
    {"switch words",
     "[Sound]\nMute=Yes\n[Display]\nColourMarks=on\nFullScreen=1\n",
     SettingsOf(10, true, true, true),
     {}},
    {"switch words off",
     "[Sound]\nMute=NO\n[Display]\nColourMarks=Off\nFullScreen=0\n",
     Defaults,
     {}},
    {"keys in the wrong section", "[Display]\nVolume=2\n[Sound]\nColourMarks=true\n", Defaults, {}},
    {"commented out", "[Sound]\n;Volume=2\n#Mute=true\n", Defaults, {}},
    {"unknown keys and sections", "[Sound]\nBass=11\n[Window]\nLeft=3\n", Defaults, {}},
    {"volume too loud", "[Sound]\nVolume=11\n", Defaults, {"Sound/Volume"}},
    {"volume below silence", "[Sound]\nVolume=-1\n", Defaults, {"Sound/Volume"}},
    {"volume in words", "[Sound]\nVolume=eleven\n", Defaults, {"Sound/Volume"}},
    {"volume a fraction", "[Sound]\nVolume=5.5\n", Defaults, {"Sound/Volume"}},
    {"volume empty", "[Sound]\nVolume=\n", Defaults, {"Sound/Volume"}},
    {"switch a number", "[Display]\nFullScreen=2\n", Defaults, {"Display/FullScreen"}},
    {"switch a word", "[Display]\nColourMarks=maybe\n", Defaults, {"Display/ColourMarks"}},
    {"junk beside good values",
     "[Sound]\nVolume=x\nMute=true\n[Display]\nColourMarks=7\n",
     SettingsOf(10, true, false, false),
     {"Sound/Volume", "Display/ColourMarks"}},
    {"windows line ends", "[Sound]\r\nVolume=6\r\n", SettingsOf(6, false, false, false), {}},
    {"binary junk", Bytes("\x01\xff\0\x7f[\x80=\x00\n\x1b]"), Defaults, {}},
    {"a NUL before the entries",
     Bytes("\x02\0\xfe\n[Sound]\nVolume=8\n"),
     SettingsOf(8, false, false, false),
     {}},
    {"a section never closed", "[Sound\nVolume=2\n", Defaults, {}},
    {"a soundfont by its path",
     "[Sound]\nSoundFont = /home/me/fonts/My GM.sf2 \n",
     SettingsOf(10, false, false, false, "/home/me/fonts/My GM.sf2"),
     {}},
    {"a soundfont named as nothing", "[Sound]\nSoundFont=\n", Defaults, {}},
    {"a soundfont from the start folder",
     "[Sound]\nSoundFont=GM.sf2\n",
     Defaults,
     {"Sound/SoundFont"}},
    {"a soundfont from home written as a shell would",
     "[Sound]\nSoundFont=~/GM.sf2\n",
     Defaults,
     {"Sound/SoundFont"}},
};

// The checks are EXPECTs, so a failing row does not keep the later ones from running.
TEST(ParseSettings, GivesEachSettingFromItsKeyOrItsDefault) {
  for (const ParseCase& c : ParseCases) {
    ReadSettings read = ParseSettings(c.text);
    EXPECT_EQ(read.settings, c.expected) << c.name;
    std::vector<std::string> junkKeys;
    for (const JunkValue& junk : read.junk) {
      junkKeys.push_back(std::string(junk.key.section) + "/" + junk.key.key);
    }
    EXPECT_EQ(junkKeys, c.junkKeys) << c.name;
  }
}

TEST(ParseSettings, SaysWhatAJunkValueWasAndWhatItBecame) {
  ReadSettings read = ParseSettings("[Sound]\nVolume=eleven\n[Display]\nFullScreen=maybe\n");
  // An ASSERT, since the lines below index both entries and would read past the end of a shorter
  // list.
  ASSERT_EQ(read.junk.size(), 2u);
  EXPECT_EQ(read.junk[0].value, "eleven");
  EXPECT_EQ(read.junk[0].expected, "a whole number from 0 to 10");
  EXPECT_EQ(read.junk[0].fallback, "10");
  EXPECT_EQ(read.junk[1].value, "maybe");
  EXPECT_EQ(read.junk[1].fallback, "false");
}

// The file's text for `settings`: every key of the table with its value.
std::string FileText(const Settings& settings) {
  std::string text;
  // Each key gets a section line of its own, even when the section is the same as the last one's.
  // Reading this text back therefore also needs the parser to accept a section that is opened
  // again.
  for (const Setting& setting : SettingTable) {
    text += std::string("[") + setting.key.section + "]\n" + setting.key.key + "=" +
            ValueText(setting, settings) + "\n";
  }
  return text;
}

// What the file writes reads back as the same value.
TEST(ParseSettings, ReadsBackWhatTheFileWrites) {
  for (int32_t volume = 0; volume <= MaxVolume; ++volume) {
    for (bool on : {false, true}) {
      // The marks are set opposite to the other two switches, so a mix-up between them and either
      // of those shows. The soundfont's path has a space in it, which must survive; with `on`
      // false the text has a bare "SoundFont=", which must read as no soundfont and not as junk.
      const Settings written = SettingsOf(volume, on, !on, on, on ? "/sound fonts/GM.sf2" : "");
      const std::string text = FileText(written);
      const ReadSettings read = ParseSettings(text);
      EXPECT_EQ(read.settings, written) << text;
      EXPECT_TRUE(read.junk.empty()) << text;
    }
  }
  // Reading back cannot show a key misspelt the same way in writing and reading; this literal text
  // pins the names, their order and the words for the values.
  EXPECT_EQ(FileText(SettingsOf(7, true, false, true)),
            "[Sound]\nVolume=7\n[Sound]\nMute=true\n[Sound]\nSoundFont=\n"
            "[Display]\nColourMarks=false\n"
            "[Display]\nFullScreen=true\n");
}

TEST(SettingTable, EachKeyOnceAndEachDefaultWithinItsRange) {
  std::set<std::string> keys;
  for (const Setting& setting : SettingTable) {
    std::string key = std::string(setting.key.section) + "/" + setting.key.key;
    // Lowered so that two rows differing only in case collide in the set. The cast to unsigned
    // char is needed because tolower is undefined for negative values other than EOF.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(keys.insert(key).second) << key << " twice (the file ignores case)";
  }
  // A default outside its range would be changed here and so differ from itself.
  EXPECT_EQ(WithinRange(Settings{}), Settings{});
}

// Unlike the parser, WithinRange moves a volume to the nearest end: -1 becomes 0 here, while
// Volume=-1 in a file gives the default 10. The rows at 0 and 10 check that both ends belong to
// the range.
TEST(WithinRange, BringsAVolumeIntoItsStepsAndLeavesTheRest) {
  const struct {
    Settings wanted;
    Settings expected;
  } cases[] = {
      {SettingsOf(-1, true, false, true), SettingsOf(0, true, false, true)},
      {SettingsOf(11, false, true, false), SettingsOf(10, false, true, false)},
      {SettingsOf(std::numeric_limits<int32_t>::min(), false, false, false),
       SettingsOf(0, false, false, false)},
      {SettingsOf(0, false, false, false), SettingsOf(0, false, false, false)},
      {SettingsOf(10, true, true, true), SettingsOf(10, true, true, true)},
  };
  for (const auto& c : cases) EXPECT_EQ(WithinRange(c.wanted), c.expected) << c.wanted.volume;
}

std::string SourceText(const std::string& file) {
  std::ifstream in(std::string(KEROVAN_SOURCE_DIR) + "/" + file);
  // EXPECT, because ASSERT returns without a value and cannot be used in a function that returns a
  // string. An unreadable file gives an empty text, so every setting looked for in it is then
  // reported as well.
  EXPECT_TRUE(in) << "cannot read " << file;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether `doc` shows `setting` at its default in a block of the settings file's text: a line
// "[Section]" and, among the key lines after it, "Key=default".
bool ShowsSetting(const std::string& doc, const Setting& setting) {
  const std::string section = std::string("[") + setting.key.section + "]";
  const std::string line = std::string(setting.key.key) + "=" + ValueText(setting, Settings{});
  std::istringstream lines(doc);
  bool inSection = false;
  for (std::string text; std::getline(lines, text);) {
    // Leading spaces go, so an indented block in the document matches too. On an empty or
    // all-space line the search gives npos and the whole line is erased; having no '=', it then
    // ends the block.
    text.erase(0, text.find_first_not_of(' '));
    // The whole line must match: for the volume that is "Volume=10" somewhere after "[Sound]".
    // Other key lines in between leave the section open, but another section's heading or a line
    // of prose closes it.
    if (text == line && inSection) return true;
    if (text.starts_with('[')) {
      inSection = text == section;
    } else if (text.find('=') == std::string::npos) {
      inSection = false;  // the block of the file's text ends
    }
  }
  return false;
}

// A row added to SettingTable, or a changed default, fails here until both documents show it.
TEST(SettingTable, EverySettingIsShownAtItsDefaultInTheReadmeAndTheManualPage) {
  for (const char* file : {"README.md", "dist/kerovan.6.in"}) {
    const std::string doc = SourceText(file);
    for (const Setting& setting : SettingTable) {
      EXPECT_TRUE(ShowsSetting(doc, setting))
          << file << " does not show " << setting.key.key << "=" << ValueText(setting, Settings{})
          << " under [" << setting.key.section << "]";
    }
  }
}

// The sound looks only for the soundfont the settings name; with none named, for Debian's.
TEST(GameAudio, LooksForTheSoundFontTheSettingsNameElseForDebians) {
  // The list must hold the named file alone: Debian's soundfonts are not added after it as a
  // fallback.
  EXPECT_EQ(GameAudio(SettingsOf(10, false, false, false, "/my/GM.sf2")).soundFonts,
            std::vector<std::string>{"/my/GM.sf2"});
  EXPECT_EQ(GameAudio(Defaults).soundFonts, audio::DebianSoundFonts);
}

}  // namespace
}  // namespace kerovan::app
