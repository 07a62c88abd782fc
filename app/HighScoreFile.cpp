// Reading and writing the one stored number through the settings file.
#include "app/HighScoreFile.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "app/Program.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
// Keeps one integer in an INI file. Reading falls back to the caller's default on failure, while a
// failed write reaches the caller as an exception. WriteKeepingHigher reads first, then writes the
// larger value.
constexpr const char* FileName = "KRV.INI";
constexpr const char* Section = "HIGHSCORE";
constexpr const char* Key = "KRVHS";
}  // namespace

HighScoreFile::HighScoreFile() : HighScoreFile(platform::UserDataFolder("kerovan")) {}

// The path is built from folder_, as the parameter has been moved from; folder_ must stay declared
// before path_. The stream is kept by pointer and must outlive this object.
HighScoreFile::HighScoreFile(std::string folder, std::ostream& messages)
    : folder_(std::move(folder)), path_(folder_ + "/" + FileName), messages_(&messages) {}

int32_t HighScoreFile::Read(int32_t defaultValue) const {
  std::optional<std::string> text;
  try {
    text = platform::ReadFileIfPresent(path_, platform::MaxIniFileBytes);
  } catch (const platform::FileError& error) {
    // The text stays empty here, so the default is returned below.
    SayUnreadable(error.what());
  }
  return text ? platform::IniInteger(*text, Section, Key, defaultValue) : defaultValue;
}

void HighScoreFile::SayUnreadable(const std::string& reason) const {
  if (unreadableSaid_) return;
  unreadableSaid_ = true;
  *messages_ << ProgramName << ": "
             << platform::Fill(platform::Tr("{1}; the stored high score is left out"), {reason})
             << std::endl;
}

void HighScoreFile::Write(int32_t value) const {
  try {
    platform::CreateFolders(folder_);
  } catch (const std::runtime_error& error) {
    throw platform::FileError(
        platform::Fill(platform::Tr("cannot write \"{1}\": {2}"), {path_, error.what()}));
  }
  platform::IniFile(path_).WriteInteger(Section, Key, value);
}

// The value doubles as Read's default: with nothing usable stored it is written itself, while 300
// against a stored 500 writes 500.
void HighScoreFile::WriteKeepingHigher(int32_t value) const { Write(std::max(value, Read(value))); }

}  // namespace kerovan::app
