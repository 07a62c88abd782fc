// Reading the settings from a file's bytes: every value each setting takes, the defaults for
// missing keys, junk values listed with the default they were given, and any bytes at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Settings.h"

namespace kerovan::app {
namespace {

struct ParseCase {
  const char* name;
  std::string text;
  Settings expected;
  std::vector<std::string> junkKeys;  // "Section/Key" of each junk value, in the reader's order
};

Settings With(int32_t volume, bool mute, bool marks, bool fullScreen) {
  return Settings{volume, mute, marks, fullScreen};
}

// Every byte of a literal, NULs included.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

const Settings Defaults = With(10, false, false, false);

const ParseCase ParseCases[] = {
    {"empty", "", Defaults, {}},
    {"all set",
     "[Sound]\nVolume=3\nMute=true\n[Display]\nColourMarks=true\nFullScreen=true\n",
     With(3, true, true, true),
     {}},
    {"all cleared",
     "[Sound]\nVolume=0\nMute=false\n[Display]\nColourMarks=false\nFullScreen=false\n",
     With(0, false, false, false),
     {}},
    {"names in another case",
     "[sound]\nvolume=7\n[DISPLAY]\ncolourmarks=TRUE\n",
     With(7, false, true, false),
     {}},
    {"spaces around", "  [ Sound ]\n  Volume =  4  \n", With(4, false, false, false), {}},
    {"switch words",
     "[Sound]\nMute=Yes\n[Display]\nColourMarks=on\nFullScreen=1\n",
     With(10, true, true, true),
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
     With(10, true, false, false),
     {"Sound/Volume", "Display/ColourMarks"}},
    {"windows line ends", "[Sound]\r\nVolume=6\r\n", With(6, false, false, false), {}},
    {"binary junk", Bytes("\x01\xff\0\x7f[\x80=\x00\n\x1b]"), Defaults, {}},
    {"a NUL before the entries",
     Bytes("\x02\0\xfe\n[Sound]\nVolume=8\n"),
     With(8, false, false, false),
     {}},
    {"a section never closed", "[Sound\nVolume=2\n", Defaults, {}},
};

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
  ASSERT_EQ(read.junk.size(), 2u);
  EXPECT_EQ(read.junk[0].value, "eleven");
  EXPECT_EQ(read.junk[0].expected, "a whole number from 0 to 10");
  EXPECT_EQ(read.junk[0].fallback, "10");
  EXPECT_EQ(read.junk[1].value, "maybe");
  EXPECT_EQ(read.junk[1].fallback, "false");
}

// What the file writes reads back as the same value.
TEST(ParseSettings, ReadsBackWhatTheFileWrites) {
  for (int32_t volume = 0; volume <= MaxVolume; ++volume) {
    for (bool on : {false, true}) {
      const std::string text =
          "[Sound]\nVolume=" + VolumeText(volume) + "\nMute=" + SwitchText(on) +
          "\n[Display]\nColourMarks=" + SwitchText(!on) + "\nFullScreen=" + SwitchText(on) + "\n";
      EXPECT_EQ(ParseSettings(text).settings, With(volume, on, !on, on)) << text;
    }
  }
}

}  // namespace
}  // namespace kerovan::app
