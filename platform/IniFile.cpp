// The settings file: SimpleIni reads it; writing edits only the one value in the file's own text
// (SimpleIni's own writer would drop a comment at the end of the file and re-space every line)
// and replaces the file atomically.
#include "platform/IniFile.h"

#include <SimpleIni.h>

#include <algorithm>
#include <vector>

#include "platform/Files.h"

namespace kerovan::platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// One line of the file: its text and its ending ("\r\n", "\n", "\r" or none at the very end).
// A NUL byte ends a line too, as it does for the reader.
struct Line {
  std::string text;
  std::string ending;
};

std::vector<Line> SplitLines(std::string_view data) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find_first_of(std::string_view("\r\n\0", 3), start);
    if (end == std::string_view::npos) {
      lines.push_back({std::string(data.substr(start)), ""});
      break;
    }
    size_t endingSize = data.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back(
        {std::string(data.substr(start, end - start)), std::string(data.substr(end, endingSize))});
    start = end + endingSize;
  }
  return lines;
}

// A line that opens a section name without closing it is ignored, as SetIniValue ignores it.
// SimpleIni would read a section name across the line's end or take the text after the "[" as
// the section of the entries that follow, so that a value written would not be read back.
void CommentOutUnclosedSections(std::string& data) {
  size_t start = data.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  while (start < data.size()) {
    size_t end = std::min(data.find_first_of("\r\n", start), data.size());
    size_t lead = data.find_first_not_of(" \t", start);
    if (lead < end && data[lead] == '[' && data.find(']', lead) >= end) data[lead] = ';';
    start = end + 1;
  }
}

// The file's text; nothing when it is missing or cannot be read.
std::optional<std::string> ReadIfReadable(const std::string& path) {
  try {
    return ReadFileIfPresent(path, MaxIniFileBytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

struct IniText::Impl {
  CSimpleIniA ini{/*isUtf8=*/false, /*multiKey=*/false, /*multiLine=*/false};
};

IniText::IniText(std::string_view bytes) : impl_(std::make_unique<Impl>()) {
  // The parser stops at a NUL byte; the lines after one still count.
  std::string text(bytes);
  std::replace(text.begin(), text.end(), '\0', '\n');
  CommentOutUnclosedSections(text);
  if (impl_->ini.LoadData(text.data(), text.size()) < 0) impl_->ini.Reset();
}

IniText::~IniText() = default;

std::optional<std::string> IniText::Value(const char* section, const char* key) const {
  const char* value = impl_->ini.GetValue(section, key, nullptr);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

int32_t IniInteger(std::string_view text, const char* section, const char* key,
                   int32_t defaultValue) {
  std::optional<std::string> value = IniText(text).Value(section, key);
  if (!value) return defaultValue;
  return ParseInt32(*value).value_or(defaultValue);
}

int32_t IniFile::ReadInteger(const char* section, const char* key, int32_t defaultValue) const {
  std::optional<std::string> data = ReadIfReadable(path_);
  return data ? IniInteger(*data, section, key, defaultValue) : defaultValue;
}

void IniFile::WriteInteger(const char* section, const char* key, int32_t value) const {
  WriteString(section, key, std::to_string(value));
}

// A file that exists but cannot be read is not overwritten: its other contents would be lost.
void IniFile::WriteString(const char* section, const char* key, std::string_view value) const {
  std::optional<std::string> old = ReadFileIfPresent(path_, MaxIniFileBytes);
  ReplaceFileAtomically(path_, SetIniValue(old.value_or(""), section, key, value));
}

std::string SetIniValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
  std::vector<Line> lines = SplitLines(text);
  std::string newline = "\n";
  for (const Line& line : lines) {
    if (!line.ending.empty() && line.ending != std::string_view("\0", 1)) {
      newline = line.ending;
      break;
    }
  }
  bool inSection = section.empty();
  bool found = false;
  std::optional<size_t> lastOfSection;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view t = lines[i].text;
    if (i == 0 && t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    size_t lead = t.find_first_not_of(" \t");
    if (lead == std::string_view::npos) continue;
    t.remove_prefix(lead);
    if (t.front() == ';' || t.front() == '#') continue;
    if (t.front() == '[') {
      size_t close = t.find(']');
      if (close == std::string_view::npos) continue;
      inSection = SameNoCase(Trim(t.substr(1, close - 1)), section);
      if (inSection) lastOfSection = i;
      continue;
    }
    size_t equals = t.find('=');
    if (equals == std::string_view::npos || !inSection) continue;
    lastOfSection = i;
    if (!SameNoCase(Trim(t.substr(0, equals)), key)) continue;
    // Every line of the key is set, so that whichever one a reader takes gives the new value.
    size_t valueStart = lines[i].text.size() - t.size() + equals + 1;
    while (valueStart < lines[i].text.size() && IsBlank(lines[i].text[valueStart])) ++valueStart;
    lines[i].text = lines[i].text.substr(0, valueStart) + std::string(value);
    found = true;
  }
  std::string entry = std::string(key) + "=" + std::string(value);
  if (!found && lastOfSection) {
    Line& last = lines[*lastOfSection];
    if (last.ending.empty()) last.ending = newline;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*lastOfSection) + 1,
                 Line{entry, newline});
  } else if (!found) {
    if (!lines.empty() && lines.back().ending.empty()) lines.back().ending = newline;
    lines.push_back({"[" + std::string(section) + "]", newline});
    lines.push_back({entry, newline});
  }
  std::string result;
  result.reserve(text.size() + entry.size() + section.size() + 8);
  for (const Line& line : lines) result += line.text + line.ending;
  return result;
}

}  // namespace kerovan::platform
