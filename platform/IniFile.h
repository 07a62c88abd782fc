// INI text files: reading one (IniText), and a file read and written one key at a time
// (IniFile: `ReadInteger`, `WriteInteger`), section and key names matched without regard to case
// and every other byte of the file kept. An IniFile holds no open file: each call reads it afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kerovan::platform {

// The largest INI file read: a settings or high-score file is a few hundred bytes (one with tables
// of keys a few kilobytes), but one that has gathered megabytes of other programs' sections is
// still read. A larger one counts as unreadable.
constexpr size_t MaxIniFileBytes = size_t{16} << 20;

// The values of one INI text, as SimpleIni reads them: section and key names matched without
// regard to case, values trimmed. Any bytes are accepted; what cannot be read as a key is skipped.
class IniText {
 public:
  explicit IniText(std::string_view bytes);
  ~IniText();
  IniText(const IniText&) = delete;
  IniText& operator=(const IniText&) = delete;

  // The key's value, or nothing when the text has no such key in that section.
  std::optional<std::string> Value(const char* section, const char* key) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // The value as a decimal whole number within 32 bits; a missing or unreadable file (not a
  // regular file, or larger than MaxIniFileBytes), section or key, or any other text, gives
  // `defaultValue`. Never creates or changes the file.
  int32_t ReadInteger(const char* section, const char* key, int32_t defaultValue) const;

  // Sets the key, creating the file, the section or the key when missing, and keeps every other
  // byte of the file. The file is replaced atomically: a crash at any moment leaves the old file
  // or the new one. Throws FileError (platform/Files.h).
  void WriteInteger(const char* section, const char* key, int32_t value) const;
  // The same for a value of any text (a single line).
  void WriteString(const char* section, const char* key, std::string_view value) const;

 private:
  std::string path_;
};

// The key's value in an INI file's text as a whole number (as IniFile::ReadInteger reads it).
int32_t IniInteger(std::string_view text, const char* section, const char* key,
                   int32_t defaultValue);

// A decimal whole number: an optional sign and digits only, within the signed 32-bit range.
std::optional<int32_t> ParseInt32(std::string_view text);

// The text of an INI file with `key` of `section` set to `value`: the key's lines are rewritten
// in place, or the key is added at the end of the last such section, or the section is added at
// the end; every other line stays as it was, line endings included.
std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

}  // namespace kerovan::platform
