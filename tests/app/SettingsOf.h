// Settings with every value given, for the settings tests' expectations.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "app/Settings.h"

namespace kerovan::testing {

inline app::Settings SettingsOf(int32_t volume, bool mute, bool marks, bool fullScreen,
                                std::string soundFont = "") {
  app::Settings settings;
  settings.volume = volume;
  settings.mute = mute;
  settings.colourMarks = marks;
  settings.fullScreen = fullScreen;
  settings.soundFont = std::move(soundFont);
  return settings;
}

}  // namespace kerovan::testing
