// The settings file as anyone could leave it: every setting comes out within its range, and the
// writer's edit of the text, whatever it held before, reads back as the settings written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/Settings.h"
#include "platform/IniFile.h"

namespace {

using namespace kerovan;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "SettingsFuzz: %s\n", what);
  std::abort();
}

// Settings that differ from the defaults and from one input to the next: each row's value is
// taken from a different part of `size`.
app::Settings SettingsFor(size_t size) {
  app::Settings settings;
  size_t part = size;
  for (const app::Setting& setting : app::SettingTable) {
    std::visit(
        [&](const auto& kind) {
          using Kind = std::decay_t<decltype(kind)>;
          if constexpr (std::is_same_v<Kind, app::WholeNumber>) {
            settings.*kind.field =
                kind.low + static_cast<int32_t>(part % (kind.high - kind.low + 1));
          } else if constexpr (std::is_same_v<Kind, app::FilePath>) {
            settings.*kind.field = part % 2 == 0 ? "" : "/a path/" + std::to_string(part) + ".sf2";
          } else {
            static_assert(std::is_same_v<Kind, app::Switch>, "a kind of setting not varied here");
            settings.*kind.field = part % 2 == 0;
          }
        },
        setting.kind);
    part = part / 3 + 1;
  }
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::ReadSettings read = app::ParseSettings(text);
  Check(app::WithinRange(read.settings) == read.settings, "a setting out of its range");

  const app::Settings wanted = SettingsFor(size);
  std::string edited(text);
  for (const app::Setting& setting : app::SettingTable) {
    edited = platform::SetIniValue(edited, setting.key.section, setting.key.key,
                                   app::ValueText(setting, wanted));
  }
  const app::ReadSettings readBack = app::ParseSettings(edited);
  Check(readBack.settings == wanted, "the edited text does not read back the settings written");
  Check(readBack.junk.empty(), "a value written reads back as junk");
  return 0;
}
