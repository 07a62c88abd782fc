// Settings with every value given, for the settings tests' expectations.
#pragma once

#include <cstdint>

#include "app/Settings.h"

namespace kerovan::testing {

inline app::Settings SettingsOf(int32_t volume, bool mute, bool marks, bool fullScreen) {
  app::Settings settings;
  settings.volume = volume;
  settings.mute = mute;
  settings.colourMarks = marks;
  settings.fullScreen = fullScreen;
  return settings;
}

}  // namespace kerovan::testing
