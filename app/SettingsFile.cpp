// The settings file on disk: reading it once, writing one key at a time, and saying what went
// wrong without stopping the game.
#include "app/SettingsFile.h"

#include <iostream>
#include <stdexcept>

#include "app/Program.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
constexpr const char* FileName = "kerovan.ini";
}  // namespace

SettingsFile::SettingsFile() : SettingsFile(platform::UserConfigFolder("kerovan"), std::cerr) {}

// path_ is built from folder_, not from the moved parameter, so folder_ must stay declared before
// path_. Only the address of `messages` is kept, so the stream must outlive this object.
SettingsFile::SettingsFile(std::string folder, std::ostream& messages)
    : folder_(std::move(folder)), path_(folder_ + "/" + FileName), messages_(&messages) {}

const Settings& SettingsFile::Load() {
  std::optional<std::string> text;
  try {
    text = platform::ReadFileIfPresent(path_, platform::MaxIniFileBytes);
  } catch (const platform::FileError& error) {
    Report(platform::Fill(platform::Tr("{1}; the settings are the defaults"), {error.what()}));
    current_ = Settings{};
    return current_;
  }
  // An absent file is read as empty text: no key is found, so each setting keeps its default and
  // no junk arises. Junk lines bypass Report and do not use up its single message.
  ReadSettings read = ParseSettings(text.value_or(""));
  for (const JunkValue& junk : read.junk) {
    *messages_ << ProgramName << ": "
               << platform::Fill(platform::Tr("\"{1}\": [{2}] {3}={4} is not {5}; using {6}"),
                                 {path_, junk.key.section, junk.key.key, junk.value, junk.expected,
                                  junk.fallback})
               << "\n";
  }
  messages_->flush();
  current_ = read.settings;
  return current_;
}

// Values are limited before they are compared, so asking for volume 11 when it is 10 writes
// nothing. The comparison is with current_, not with the file: a junk value stays there until its
// setting changes from the default.
void SettingsFile::Apply(const Settings& wanted) {
  const Settings next = WithinRange(wanted);
  for (const Setting& setting : SettingTable) {
    const std::string text = ValueText(setting, next);
    if (text != ValueText(setting, current_)) Write(setting.key, text);
  }
  // This must follow the loop; assigned earlier, each comparison would find equal texts and
  // nothing would be written.
  current_ = next;
}

void SettingsFile::Write(SettingKey key, const std::string& value) {
  if (!writable_) return;
  try {
    platform::CreateFolders(folder_);
    platform::IniFile(path_).WriteString(key.section, key.key, value);
  } catch (const std::runtime_error& error) {
    // The failure is caught for one key, so Apply goes on to the remaining ones.
    Report(platform::Fill(platform::Tr("{1}; the settings are not saved"), {error.what()}));
  }
}

// Load and Write share the flag, so after a failed read a later failed write is silent.
void SettingsFile::Report(const std::string& problem) {
  if (reported_) return;
  reported_ = true;
  *messages_ << ProgramName << ": " << problem << "\n";
  messages_->flush();
}

}  // namespace kerovan::app
