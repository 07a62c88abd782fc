// The player's own controls: the bindings read from the settings file's [Keys] and [Pad] at
// start-up, the table of controls they make (one object, which the window, the dialog and the
// gamepad code keep reading as it changes), and each change written into the file at once.
#pragma once

#include <ostream>
#include <string>

#include "app/Bindings.h"
#include "app/Controls.h"

namespace kerovan::app {

class PlayerControls {
 public:
  // The bindings of the settings file at `path`; lines that are skipped are reported to
  // `messages`, one line each naming the file and the key.
  PlayerControls(std::string path, std::ostream& messages);

  // Reads the file. A file that cannot be read gives the defaults without a word (the settings'
  // own reading says why); no file gives the defaults.
  void Load();

  const Controls& Table() const { return controls_; }
  const Bindings& Current() const { return bindings_; }

  // As Bind and Clear (app/Bindings.h), the file written with the lines of each action changed.
  BindResult Bind(size_t action, size_t slot, const Input& input);
  BindResult Clear(size_t action, size_t slot, bool pad);
  // Every action back to the game's own inputs; the lines of those that were changed are written
  // with them.
  void RestoreDefaults();
  // From now on the changes are not written (while watching a recording).
  void KeepUnwritten() { writable_ = false; }

 private:
  void Take(const Bindings& next);

  std::string path_;
  std::ostream* messages_;
  Bindings bindings_ = Bindings::Defaults();
  Controls controls_;
  bool writable_ = true;
  bool reported_ = false;
};

}  // namespace kerovan::app
