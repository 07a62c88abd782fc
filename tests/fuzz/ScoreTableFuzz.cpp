// The score table's file as anyone could leave it: every line is a game or skipped, what is read
// is written back and read again as the same games, and a merge keeps each table within its ten.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "app/ScoreTable.h"

namespace {

using namespace kerovan::app;

// Aborting is what libFuzzer takes as a failed input, and unlike assert this still works with
// NDEBUG defined.
void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "ScoreTableFuzz: %s\n", what);
  std::abort();
}

// Compares position by position, so the same games in another order count as different. The size
// check comes first because the loop indexes b by a's size.
bool SameGames(const std::vector<ScoreEntry>& a, const std::vector<ScoreEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].SameGame(b[i]) || a[i].score != b[i].score || a[i].when != b[i].when ||
        a[i].name != b[i].name) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ScoreFileText parsed = ParseScores(bytes);
  // Both must be zero or both non-zero: a count of 3 with a first line of 0 fails, and so does a
  // line without a count.
  Check((parsed.junk.count == 0) == (parsed.junk.first == 0), "junk counted without its line");
  for (const ScoreEntry& e : parsed.entries) {
    Check(!e.name.empty() && e.name.size() <= MaxNameLength, "a name of the wrong length");
    // Cleaning a name that was already read must change nothing.
    Check(CleanName(e.name) == e.name, "a name the stage cannot show");
    Check(e.score >= 0 && e.game >= 1, "a score or a game's number out of range");
    Check(e.run.find('/') == std::string::npos, "a run outside the replays folder");
  }
  // Formats the entries rather than the raw bytes, so junk in the input is already gone and any
  // junk found now comes from the writing.
  const ScoreFileText again = ParseScores(FormatScores(parsed.entries));
  Check(again.junk.count == 0, "a game written back is junk");
  Check(SameGames(again.entries, parsed.entries), "a game written back reads as another");

  // Merging the list with itself offers every game twice: six games in one table make twelve
  // candidates, and the limit must still hold.
  const std::vector<ScoreEntry> merged = MergeScores(parsed.entries, parsed.entries);
  std::map<std::string, size_t> perTable;
  for (const ScoreEntry& e : merged) ++perTable[e.table];
  for (const auto& [table, games] : perTable) Check(games <= GamesPerTable, "a table over ten");
  Check(perTable.size() <= DailyTablesKept + 1, "more daily tables than are kept");
  // Merging with an empty list must keep the order as well, since SameGames compares by position.
  Check(SameGames(MergeScores(merged, {}), merged), "a merged table changes when merged again");
  return 0;
}
