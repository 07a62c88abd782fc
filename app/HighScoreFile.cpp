// Reading and writing the one stored number through the settings file.
#include "app/HighScoreFile.h"

#include <algorithm>
#include <stdexcept>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
constexpr const char* FileName = "KRV.INI";
constexpr const char* Section = "HIGHSCORE";
constexpr const char* Key = "KRVHS";
}  // namespace

HighScoreFile::HighScoreFile() : HighScoreFile(platform::UserDataFolder("kerovan")) {}

HighScoreFile::HighScoreFile(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/" + FileName) {}

int32_t HighScoreFile::Read(int32_t defaultValue) const {
  return platform::IniFile(path_).ReadInteger(Section, Key, defaultValue);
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

void HighScoreFile::WriteKeepingHigher(int32_t value) const { Write(std::max(value, Read(value))); }

}  // namespace kerovan::app
