// The settings file, $XDG_CONFIG_HOME/kerovan/kerovan.ini (by default ~/.config/kerovan/): read
// once at start-up, and each setting written into it as soon as the player changes it. The game
// starts again as it was left.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>

#include "app/Settings.h"

namespace kerovan::app {

class SettingsFile {
 public:
  // The file in the user's configuration folder; messages go to standard error.
  SettingsFile();
  // The file in `folder`, messages to `messages` (for tests).
  SettingsFile(std::string folder, std::ostream& messages);

  const std::string& Path() const { return path_; }

  // Reads the file. No file gives the defaults without a word; a junk value gives that setting's
  // default and one line naming the file and the key; a file that cannot be read gives the
  // defaults and one line. Never writes the file.
  const Settings& Load();
  const Settings& Current() const { return current_; }

  // Takes the new values, each brought within its range (WithinRange), and writes into the file
  // at once each key whose value differs from the current one: atomically, every other line
  // (other keys, junk, comments) kept as it was. When the file cannot be written, the first
  // failure of the run is reported in one line and the game goes on with the new values.
  void Apply(const Settings& wanted);
  // One setting changed, the others as they are: Set(&Settings::mute, true).
  template <typename T>
  void Set(T Settings::*field, std::type_identity_t<T> value) {
    Settings wanted = current_;
    wanted.*field = value;
    Apply(wanted);
  }
  void SetVolume(int32_t volume) { Set(&Settings::volume, volume); }  // within 0..MaxVolume
  void SetMute(bool on) { Set(&Settings::mute, on); }
  void SetColourMarks(bool on) { Set(&Settings::colourMarks, on); }
  void SetFullScreen(bool on) { Set(&Settings::fullScreen, on); }
  // From now on the setters change only the current values, never the file (while watching a
  // recording, nothing is written).
  void KeepUnwritten() { writable_ = false; }

 private:
  void Write(SettingKey key, const std::string& value);
  void Report(const std::string& problem);

  std::string folder_;
  std::string path_;
  std::ostream* messages_;
  Settings current_;
  bool writable_ = true;
  bool reported_ = false;  // a problem with the file was reported; the run's later ones are not
};

}  // namespace kerovan::app
