// The player's bindings between the settings file and the table of controls.
#include "app/PlayerControls.h"

#include <filesystem>

#include "app/Program.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Translation.h"

namespace kerovan::app {

// Holds the bindings and the table of controls made from them, and keeps both in step with the
// settings file. Load fills them from the file; Bind, Clear and RestoreDefaults hand a complete
// new set to Take, which writes what differs and then replaces both. controls_ is assigned in
// place, so a reference obtained from Table sees each change.
PlayerControls::PlayerControls(std::string path, std::ostream& messages)
    : path_(std::move(path)), messages_(&messages), controls_(ControlsOf(bindings_)) {}

void PlayerControls::Load() {
  std::optional<std::string> text;
  try {
    text = platform::ReadFileIfPresent(path_, platform::MaxIniFileBytes);
  } catch (const platform::FileError&) {
    text.reset();
  }
  // A missing file and an unreadable one both arrive here as empty text.
  ReadBindings read = ParseBindings(text.value_or(""));
  for (const SkippedBinding& skipped : read.skipped) {
    std::string setting = "[" + skipped.section + "] " + skipped.key;
    if (!skipped.value.empty()) setting += "=" + skipped.value;
    // TRANSLATORS: {3} is the reason, which follows the setting as its predicate.
    *messages_ << ProgramName << ": "
               << platform::Fill(platform::Tr("\"{1}\": {2} {3}; skipped"),
                                 {path_, setting, platform::Tr(skipped.why.c_str())})
               << "\n";
  }
  messages_->flush();
  bindings_ = read.bindings;
  controls_ = ControlsOf(bindings_);
}

BindResult PlayerControls::Bind(size_t action, size_t slot, const Input& input) {
  Bindings next = bindings_;
  // The qualifier is needed: inside the class, plain Bind would find the member and not the free
  // function.
  const BindResult result = app::Bind(next, action, slot, input);
  Take(next);
  return result;
}

BindResult PlayerControls::Clear(size_t action, size_t slot, bool pad) {
  Bindings next = bindings_;
  const BindResult result = app::Clear(next, action, slot, pad);
  Take(next);
  return result;
}

void PlayerControls::RestoreDefaults() { Take(Bindings::Defaults()); }

// The lines of every action whose keys or gamepad inputs changed are written, each at once.
void PlayerControls::Take(const Bindings& next) {
  // writable_ stops only the writing; the new bindings still take effect below.
  for (size_t action = 0; action < BindableCount && writable_; ++action) {
    for (bool pad : {false, true}) {
      const bool changed = pad ? next.pad[action] != bindings_.pad[action]
                               : next.keys[action] != bindings_.keys[action];
      if (!changed) continue;
      try {
        platform::CreateFolders(std::filesystem::path(path_).parent_path().string());
        for (const BindingLine& line : LinesOf(next, action, pad)) {
          platform::IniFile(path_).WriteString(line.section, line.key.c_str(), line.value);
        }
      } catch (const std::runtime_error& error) {
        // Only the first failure is reported, but later changes still try to write, and the
        // bindings apply for this run even when unsaved.
        if (!reported_)
          *messages_ << ProgramName << ": "
                     << platform::Fill(platform::Tr("{1}; the keys are not saved"), {error.what()})
                     << "\n";
        reported_ = true;
      }
    }
  }
  // This must follow the loop, which finds the changes by comparing with the old bindings_.
  bindings_ = next;
  controls_ = ControlsOf(bindings_);
}

}  // namespace kerovan::app
