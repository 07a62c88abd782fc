// The score table's lines, its ranking and merging, and its file.
#include "app/ScoreTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "app/FolderLock.h"
#include "app/ReplayFolder.h"
#include "platform/DataFolder.h"
#include "platform/DataLines.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Translation.h"

namespace kerovan::app {

namespace {
constexpr std::string_view FileName = "scores.txt";
// The lock is a file of its own because scores.txt is replaced by each write, and a lock held on
// it would stay with the old file.
constexpr std::string_view LockName = "scores.lock";
constexpr std::string_view DailyPrefix = "daily-";
constexpr std::string_view Header = "# kerovan scores: table score date time run game name\n";
constexpr int32_t MostGamesInARun = 1000000;

// A '0' in the shape stands for any digit and other characters stand for themselves. Only the form
// is checked, so "2026-99-99" passes as a day.
bool Matches(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == '0' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

bool IsDay(std::string_view text) { return Matches(text, "0000-00-00"); }
bool IsTime(std::string_view text) { return Matches(text, "00:00:00"); }

bool IsTable(std::string_view table) {
  return table == BestTable ||
         (table.starts_with(DailyPrefix) && IsDay(table.substr(DailyPrefix.size())));
}

// The next field up to a space, taken off the front of `rest`.
std::string_view TakeField(std::string_view& rest) {
  const size_t end = rest.find(' ');
  const std::string_view field = rest.substr(0, end);
  // Without a space the field was the last one, and `rest` must become empty: npos + 1 wraps to 0
  // and would give the same text again.
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

bool ValidName(std::string_view name) {
  return !name.empty() && name.size() <= MaxNameLength &&
         std::all_of(name.begin(), name.end(), IsNameCharacter);
}

// Each TakeField shortens `line`, so the order of these statements is the order of the fields in
// the file and must match FormatScores. The name is whatever remains, which lets it hold spaces,
// as in "Bo Li".
std::optional<ScoreEntry> ParseLine(std::string_view line) {
  ScoreEntry entry;
  entry.table = TakeField(line);
  const std::optional<int32_t> score = platform::ParseInt32(TakeField(line));
  const std::string_view day = TakeField(line);
  const std::string_view time = TakeField(line);
  entry.run = TakeField(line);
  const std::optional<int32_t> game = platform::ParseInt32(TakeField(line));
  entry.name = line;
  // The score and the game are tested for a value before they are dereferenced, so the order
  // within each pair matters.
  if (!IsTable(entry.table) || !score || *score < 0 || !IsDay(day) || !IsTime(time) ||
      !IsRunFileName(entry.run) || !game || *game < 1 || *game > MostGamesInARun ||
      !ValidName(entry.name)) {
    return std::nullopt;
  }
  entry.score = *score;
  entry.game = *game;
  entry.when = std::string(day) + " " + std::string(time);
  return entry;
}

// The best table first, then the daily ones from the newest day.
bool TableOrder(const std::string& a, const std::string& b) {
  if (a == b) return false;
  if (a == BestTable) return true;
  if (b == BestTable) return false;
  // Both are daily tables here, with the same prefix and a date of fixed width, so the greater
  // text is the newer day.
  return a > b;
}
}  // namespace

std::string DailyTable(std::string_view day) { return std::string(DailyPrefix) + std::string(day); }

// Bytes above 127 fail whether char is signed or not, so CleanName drops every byte of an accented
// UTF-8 letter: "Zoë" becomes "Zo".
bool IsNameCharacter(char c) { return c >= ' ' && c <= '~'; }

std::string CleanName(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (IsNameCharacter(c) && name.size() < MaxNameLength) name += c;
  }
  return name;
}

ScoreFileText ParseScores(std::string_view text) {
  ScoreFileText parsed;
  // Returning false tells ForEachDataLine that the line was no entry; the others are kept in the
  // order they come.
  parsed.junk = platform::ForEachDataLine(text, [&](std::string_view line) {
    std::optional<ScoreEntry> entry = ParseLine(line);
    if (entry) parsed.entries.push_back(std::move(*entry));
    return entry.has_value();
  });
  return parsed;
}

std::string FormatScores(const std::vector<ScoreEntry>& entries) {
  std::string text(Header);
  for (const ScoreEntry& e : entries) {
    // `when` holds a space itself and so fills two fields, the date and the time, which ParseLine
    // takes separately.
    text += e.table + " " + std::to_string(e.score) + " " + e.when + " " + e.run + " " +
            std::to_string(e.game) + " " + e.name + "\n";
  }
  return text;
}

bool Ranks(const ScoreEntry& a, const ScoreEntry& b) {
  // The scores are swapped between the two sides, so a higher score comes first while time, run
  // and game ascend. With equal scores the earlier game wins, and the last two fields settle games
  // of the same second.
  return std::tie(b.score, a.when, a.run, a.game) < std::tie(a.score, b.when, b.run, b.game);
}

std::vector<ScoreEntry> MergeScores(std::vector<ScoreEntry> a, const std::vector<ScoreEntry>& b) {
  for (const ScoreEntry& entry : b) {
    // A game already in the list keeps its entry there; the one from `b` is dropped even if its
    // name or score differs.
    const bool known =
        std::any_of(a.begin(), a.end(), [&](const ScoreEntry& e) { return e.SameGame(entry); });
    if (!known) a.push_back(entry);
  }
  // Sorting brings each table's entries together, best first, and puts the newest days ahead. The
  // single pass below depends on that: it counts places and days as the table's name changes.
  std::stable_sort(a.begin(), a.end(), [](const ScoreEntry& x, const ScoreEntry& y) {
    if (x.table != y.table) return TableOrder(x.table, y.table);
    return Ranks(x, y);
  });
  std::vector<ScoreEntry> merged;
  std::string table;
  size_t inTable = 0;
  size_t days = 0;
  for (ScoreEntry& entry : a) {
    if (entry.table != table) {
      table = entry.table;
      inTable = 0;
      // The best table does not count as a day. The 31st daily table raises `days` to 31, so it
      // and the older ones are left out whole.
      if (table != BestTable) ++days;
    }
    if (inTable++ < GamesPerTable && days <= DailyTablesKept) merged.push_back(std::move(entry));
  }
  return merged;
}

bool EntersTable(const std::vector<ScoreEntry>& entries, std::string_view table, int32_t score) {
  const std::vector<ScoreEntry> ranked = TableOf(entries, table);
  // The size test also guards back() against an empty table. In a full table an equal score does
  // not enter, since the later game ranks lower: with 500 in last place, 500 stays out and 501
  // enters.
  return ranked.size() < GamesPerTable || score > ranked.back().score;
}

std::vector<ScoreEntry> TableOf(const std::vector<ScoreEntry>& entries, std::string_view table) {
  std::vector<ScoreEntry> ranked;
  for (const ScoreEntry& e : entries) {
    if (e.table == table) ranked.push_back(e);
  }
  std::stable_sort(ranked.begin(), ranked.end(), Ranks);
  return ranked;
}

std::set<std::string> RunsInTables(const std::vector<ScoreEntry>& entries) {
  std::set<std::string> runs;
  for (const ScoreEntry& e : entries) runs.insert(e.run);
  return runs;
}

std::string EscapeControls(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    // As a signed char, a byte from 0x80 up would be negative, count as a control character and
    // print with extra digits.
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, so that a written "\x09" can only mean a tab and not those
    // four characters in a name.
    if (byte < 0x20 || byte == 0x7f || c == '\\') {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      escaped += code;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string ScoresText(const std::vector<ScoreEntry>& entries, const std::string& replayFolder) {
  std::string text;
  std::string table;
  int rank = 0;
  for (const ScoreEntry& e : entries) {
    // A heading is written whenever the table changes, so the entries must come grouped by table
    // and ranked, as MergeScores leaves them.
    if (e.table != table) {
      table = e.table;
      rank = 0;
      text += (table == BestTable ? std::string(platform::Tr("best games:"))
                                  : platform::Fill(platform::Tr("daily deal {1}:"),
                                                   {table.substr(DailyPrefix.size())})) +
              "\n";
    }
    text += std::to_string(++rank) + "\t" + std::to_string(e.score) + "\t" +
            EscapeControls(e.name) + "\t" + e.when + "\t" +
            EscapeControls(replayFolder + "/" + e.run) + "\t" + std::to_string(e.game) + "\n";
  }
  return text;
}

ScoreFile::ScoreFile() : ScoreFile(platform::UserDataFolder("kerovan")) {}

ScoreFile::ScoreFile(std::string folder)
    : folder_(std::move(folder)), path_(folder_ + "/" + std::string(FileName)) {}

std::vector<ScoreEntry> ScoreFile::Read(std::string& message) const {
  ScoreFileText parsed = ParseScores(platform::ReadDataFile(path_, MaxScoreFileBytes, message));
  // A failed read keeps its own message; junk lines are reported only when there is none.
  if (message.empty())
    message = platform::JunkMessage(path_, parsed.junk, platform::Tr("a game of the table"));
  // Merging with nothing still sorts and cuts the entries, so a file edited by hand comes out
  // ranked and within the limits.
  return MergeScores(std::move(parsed.entries), {});
}

bool ScoreFile::Usable() const {
  struct stat status {};
  if (stat(path_.c_str(), &status) == 0) return S_ISREG(status.st_mode);
  // ENOENT means that the file or its folder is missing. Other errors, such as ENOTDIR when the
  // folder is itself a file, mean no table can be kept.
  return errno == ENOENT;
}

std::vector<ScoreEntry> ScoreFile::Add(const ScoreEntry& entry) const {
  std::vector<ScoreEntry> merged;
  ReplaceUnderLock(folder_, path_, std::string(LockName), [&] {
    std::string unused;  // what cannot be read is replaced by what can
    // The file is read again inside the callback, under the lock, so games another copy has added
    // since start-up are merged in and not overwritten.
    merged = MergeScores(Read(unused), {entry});
    return FormatScores(merged);
  });
  return merged;
}

}  // namespace kerovan::app
