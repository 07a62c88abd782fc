// The replays folder's names and files.
#include "app/ReplayFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
// Names, creates, recognises and thins out the recordings of a folder, and handles the score line
// of the best one. RunFileName and IsRunFileName follow the same date shape, so RemoveOldRuns
// considers only names such as CreateRunFile makes; best.replay does not fit and is passed over.
// BestReplayText and ReadBestScore likewise share the BestLine prefix.
constexpr std::string_view Extension = ".replay";
constexpr std::string_view BestLine = "# best ";
// "YYYY-MM-DD_HH-MM-SS": digits, with these separators at these places.
constexpr std::string_view StampShape = "0000-00-00_00-00-00";

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

std::string ReplayFolder() { return platform::UserDataFolder("kerovan") + "/replays"; }

std::string BestReplayPath(const std::string& folder) { return folder + "/best.replay"; }

std::string RunFileName(const std::tm& start, int attempt) {
  char stamp[80];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", start.tm_year + 1900,
                start.tm_mon + 1, start.tm_mday, start.tm_hour, start.tm_min, start.tm_sec);
  std::string name = stamp;
  if (attempt > 1) name.append("_").append(std::to_string(attempt));
  return name + std::string(Extension);
}

bool IsRunFileName(std::string_view name) {
  // The length test also keeps name[i] and both cuts below within the text.
  if (!name.ends_with(Extension) || name.size() < StampShape.size() + Extension.size()) {
    return false;
  }
  for (size_t i = 0; i < StampShape.size(); ++i) {
    const bool digit = name[i] >= '0' && name[i] <= '9';
    if (StampShape[i] == '0' ? !digit : name[i] != StampShape[i]) return false;
  }
  std::string_view rest = name.substr(StampShape.size());
  rest.remove_suffix(Extension.size());
  // "_2" passes, while a bare "_" fails because AllDigits refuses empty text.
  return rest.empty() || (rest.starts_with('_') && AllDigits(rest.substr(1)));
}

RunFile CreateRunFile(const std::string& folder, const std::tm& start) {
  for (int attempt = 1;; ++attempt) {
    RunFile file{folder + "/" + RunFileName(start, attempt)};
    // O_EXCL makes the check and the creation one step: an existing recording is never opened, and
    // two runs started in the same second get different files.
    file.fd = open(file.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.fd >= 0) return file;
    // Only a taken name is worth another attempt; any other error, such as a missing folder,
    // throws at once.
    if (errno != EEXIST || attempt == 1000) {
      throw std::runtime_error(platform::Fill(platform::Tr("cannot create \"{1}\": {2}"),
                                              {file.path, std::strerror(errno)}));
    }
  }
}

void RemoveOldRuns(const std::string& folder, const std::string& current, size_t kept,
                   const std::set<std::string>& inTables) {
  std::error_code error;
  std::vector<std::filesystem::path> runs;
  // With the error code a folder that cannot be read ends the loop instead of throwing.
  std::filesystem::directory_iterator entry(folder, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (IsRunFileName(name) && !inTables.contains(name)) runs.push_back(entry->path());
  }
  // The stamp's fields have fixed widths, largest unit first, so sorting by name puts older
  // seconds first.
  std::sort(runs.begin(), runs.end());
  const size_t surplus = runs.size() > kept ? runs.size() - kept : 0;
  for (size_t i = 0; i < surplus; ++i) {
    // current counts among the runs but is skipped without a substitute, so kept + 1 may remain.
    if (runs[i] != current) std::filesystem::remove(runs[i], error);
  }
}

std::optional<int32_t> ReadBestScore(const std::string& path) {
  std::string start;
  try {
    // Enough for the whole line: 7 characters of prefix, at most 11 of a 32-bit number and the
    // newline.
    start = platform::ReadFileUpTo(path, 64);
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
  if (!start.starts_with(BestLine)) return std::nullopt;
  const size_t end = start.find('\n');
  if (end == std::string::npos) return std::nullopt;
  // In "# best 1200" the newline is at 11, so 11 - 7 = 4 characters are parsed.
  return platform::ParseInt32(
      std::string_view(start).substr(BestLine.size(), end - BestLine.size()));
}

std::string BestReplayText(int32_t score, std::string_view recording) {
  return std::string(BestLine) + std::to_string(score) + "\n" + std::string(recording);
}

}  // namespace kerovan::app
