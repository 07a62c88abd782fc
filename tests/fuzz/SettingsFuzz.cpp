// The settings file as anyone could leave it: every setting comes out within its range, and the
// writer's edit of the text, whatever it held before, reads back as the settings written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Settings.h"
#include "platform/IniFile.h"

namespace {

using namespace kerovan;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "SettingsFuzz: %s\n", what);
  std::abort();
}

// Settings that differ from the defaults and from one input to the next.
app::Settings SettingsFor(size_t size) {
  return {static_cast<int32_t>(size % (app::MaxVolume + 1)), size % 2 == 0, size % 3 == 0,
          size % 5 != 0};
}

std::string Set(std::string_view text, app::SettingKey key, const std::string& value) {
  return platform::SetIniValue(text, key.section, key.key, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::ReadSettings read = app::ParseSettings(text);
  Check(read.settings.volume >= 0 && read.settings.volume <= app::MaxVolume,
        "a volume out of range");

  const app::Settings wanted = SettingsFor(size);
  std::string edited = Set(text, app::VolumeKey, app::VolumeText(wanted.volume));
  edited = Set(edited, app::MuteKey, app::SwitchText(wanted.mute));
  edited = Set(edited, app::ColourMarksKey, app::SwitchText(wanted.colourMarks));
  edited = Set(edited, app::FullScreenKey, app::SwitchText(wanted.fullScreen));
  const app::ReadSettings readBack = app::ParseSettings(edited);
  Check(readBack.settings == wanted, "the edited text does not read back the settings written");
  Check(readBack.junk.empty(), "a value written reads back as junk");
  return 0;
}
