// The replay script's words: what each command accepts, the lines it must refuse, and the lines of
// a recording written back; the key names as the key table and the replay tool's README give them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/Keys.h"
#include "core/Script.h"
#include "core/Shell.h"

namespace kerovan::replay {
namespace {

// One row of the table below: a script line with the op and number ParseLine must give for it. The
// number is 64 bits wide because a daily line holds the seconds from 1970-01-01 to its day, and
// 9999-12-31 gives 253402214400.
struct GoodLine {
  const char* text;
  Op op;
  int64_t number;
};

TEST(ReplayScript, ReadsEachCommandAndItsNumber) {
  // A command written without its number still gets one: 1 for tick and second, which is a single
  // step, and 0 for dump and end. A daily line gives midnight of its day in seconds, so 2026-12-17
  // is 20804 days * 86400 = 1797465600. Leading, trailing and tab spacing is accepted too.
  const GoodLine lines[] = {
      {"clock 1000", Op::Clock, 1000},
      {"clock -5", Op::Clock, -5},
      {"key Enter", Op::Key, Key::Enter},
      {"key Esc", Op::Key, Key::Esc},
      {"key Space", Op::Key, Key::Space},
      {"key Up", Op::Key, Key::Up},
      {"key X", Op::Key, Key::X},
      {"key Left", Op::Key, Key::Left},
      {"key Z", Op::Key, Key::Z},
      {"key Right", Op::Key, Key::Right},
      {"key C", Op::Key, Key::C},
      {"key 65", Op::Key, 65},
      {"key 65535", Op::Key, 65535},
      {"tick", Op::Tick, 1},
      {"tick 22", Op::Tick, 22},
      {"  second\t3  ", Op::Second, 3},
      {"second", Op::Second, 1},
      {"live 0", Op::Live, 0},
      {"live 13", Op::Live, 13},
      {"dump", Op::Dump, 0},
      {"version 1", Op::Version, 1},
      {"version 2", Op::Version, 2},
      {"daily 1970-01-01", Op::Daily, 0},
      {"daily 2026-12-17", Op::Daily, 1797465600},
      {"daily 2028-02-29", Op::Daily, 1835395200},
      {"daily 9999-12-31", Op::Daily, 253402214400},
      {"store 0", Op::Store, 0},
      {"store -5", Op::Store, -5},
      {"store 2147483647", Op::Store, 2147483647},
      {"end", Op::End, 0},
  };
  for (const GoodLine& line : lines) {
    SCOPED_TRACE(line.text);
    const std::optional<Step> step = ParseLine(line.text);
    // An empty optional must not be dereferenced, so this ends the test at once. The trace above
    // names the line that failed.
    ASSERT_TRUE(step.has_value());
    EXPECT_EQ(step->op, line.op);
    EXPECT_EQ(step->number, line.number);
  }
}

TEST(ReplayScript, ReadsEachAnswer) {
  const std::pair<const char*, DialogAnswer> answers[] = {{"answer again", DialogAnswer::Again},
                                                          {"answer end", DialogAnswer::End},
                                                          {"answer close", DialogAnswer::Closed}};
  for (const auto& [text, answer] : answers) {
    const std::optional<Step> step = ParseLine(text);
    ASSERT_TRUE(step.has_value()) << text;
    EXPECT_EQ(step->op, Op::Answer) << text;
    EXPECT_EQ(step->answer, answer) << text;
  }
}

TEST(ReplayScript, ReadsARowAsTheDumpPrintsIt) {
  // Row 7 is the last row accepted, and the values include both ends of the range of kinds, -1 and
  // 50. The refused lines further down hold the neighbours: row 8, kind -2 and kind 51.
  const std::optional<Step> step = ParseLine("row 7: -1 0 1 2 3 4 5 6 7 8 9 49 50");
  ASSERT_TRUE(step.has_value());
  EXPECT_EQ(step->op, Op::Row);
  EXPECT_EQ(step->number, 7);
  const std::array<int32_t, PlayColumns> kinds = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 49, 50};
  EXPECT_EQ(step->kinds, kinds);
}

TEST(ReplayScript, SkipsBlankLinesAndComments) {
  // ParseLine has three outcomes: a step, an empty optional for a line with nothing to do, and a
  // ScriptError. The last text holds a valid command behind the #, which must not be read as a
  // step.
  for (const char* text : {"", "   \t", "# a comment", "  #indented", "#key Enter"}) {
    EXPECT_FALSE(ParseLine(text).has_value()) << text;
  }
}

TEST(ReplayScript, RefusesUnknownCommandsAndBadNumbers) {
  // Many of these lie one step past an accepted value: key 65536, live 14, version 3, tick
  // 2147483648, store -2147483649, and rows of 12 or 14 kinds instead of 13. Among the dates,
  // 2026-02-29 fails because 2026 is no leap year, and +026-12-17 has the right length and dashes
  // but a sign where a digit belongs.
  const char* lines[] = {
      "fire",
      "Dump",
      "dump 1",
      "clock",
      "clock 1e3",
      "clock 12x",
      "key",
      "key Return",
      "key enter",
      "key 65536",
      "key -1",
      "tick -1",
      "tick 1 2",
      "tick 2147483648",
      "second x",
      "answer",
      "answer yes",
      "live -1",
      "live 14",
      "live 1.5",
      "row 8: -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1",
      "row -1: -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1",
      "row 0 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1",
      "row 0: -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1",
      "row 0: -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1",
      "row 0: -2 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1",
      "row 0: -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 51",
      "png",
      "version",
      "version 0",
      "version 3",
      "version 1 1",
      "daily",
      "daily 2026-12-17 2026-12-18",
      "daily 2026-2-17",
      "daily 2026-12-1",
      "daily 2026/12/17",
      "daily 2026-13-01",
      "daily 2026-00-10",
      "daily 2026-02-29",
      "daily 2026-04-31",
      "daily 1969-12-31",
      "daily 20261217",
      "daily +026-12-17",
      "store",
      "store x",
      "store -2147483649",
      "store 1 2",
      "end 1",
  };
  for (const char* text : lines) {
    // An empty result fails here as well, so a bad line cannot pass as a blank one. EXPECT lets
    // the loop go on to the remaining lines after a failure.
    EXPECT_THROW(ParseLine(text), ScriptError) << text;
  }
}

// The replay tool's README lists the names a `key` line takes: exactly the key table's, in order.
TEST(ReplayScript, TheReadmesKeyNamesAreTheKeyTables) {
  std::ifstream file(KEROVAN_REPLAY_README);
  ASSERT_TRUE(file) << "cannot read " << KEROVAN_REPLAY_README;
  std::stringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  const std::string before = "| `key NAME` |";
  const std::string lead = "NAME is ";
  const std::string after = ", or a decimal key code";
  const size_t row = readme.find(before);
  ASSERT_NE(row, std::string::npos) << "no `key NAME` row";
  const size_t start = readme.find(lead, row);
  // If the lead is not found, start is npos and this search gives npos too, so the one check on
  // end covers both texts.
  const size_t end = readme.find(after, start);
  ASSERT_NE(end, std::string::npos) << "the `key NAME` row does not list the names";
  // For "NAME is Enter, Esc, or a decimal key code" with start 0, end is 18 and the lead is 8
  // long, which leaves the 10 characters "Enter, Esc".
  const std::string listed = readme.substr(start + lead.size(), end - start - lead.size());
  std::string names;
  for (const KeyEntry& key : KeyTable) names += (names.empty() ? "" : ", ") + std::string(key.name);
  EXPECT_EQ(listed, names);
}

// Every line a recording holds reads back as the step it was written from.
TEST(ReplayScript, WritesTheLinesARecordingHoldsAsTheyAreRead) {
  // A count of 1 is left out of the text, so tick and second stand alone and rely on the reader's
  // default of 1 to come back the same.
  const std::pair<Step, const char*> lines[] = {
      {StepOf(Op::Version, 1), "version 1\n"},
      {StepOf(Op::Store, -5), "store -5\n"},
      {StepOf(Op::Clock, 1000), "clock 1000\n"},
      {StepOf(Op::Key, Key::Enter), "key Enter\n"},
      {StepOf(Op::Key, Key::C), "key C\n"},
      {StepOf(Op::Key, 65), "key 65\n"},
      {StepOf(Op::Tick, 1), "tick\n"},
      {StepOf(Op::Tick, 64), "tick 64\n"},
      {StepOf(Op::Second, 1), "second\n"},
      {StepOf(Op::Second, 3), "second 3\n"},
      {AnswerStep(DialogAnswer::Again), "answer again\n"},
      {AnswerStep(DialogAnswer::End), "answer end\n"},
      {AnswerStep(DialogAnswer::Closed), "answer close\n"},
      {StepOf(Op::End), "end\n"},
      {StepOf(Op::Version, 2), "version 2\n"},
      {StepOf(Op::Daily, 1797465600), "daily 2026-12-17\n"},
  };
  for (const auto& [step, text] : lines) {
    EXPECT_EQ(FormatLine(step), text);
    // The text still has its newline here, so ParseLine must accept it at the end of a line.
    const std::optional<Step> read = ParseLine(text);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(read->op, step.op) << text;
    EXPECT_EQ(read->number, step.number) << text;
    // Compared for steps other than answers too, so StepOf and ParseLine must leave the same value
    // in an unused answer.
    EXPECT_EQ(read->answer, step.answer) << text;
  }
  // These ops have no place in a recording, and FormatLine shows that with an empty text instead
  // of throwing.
  for (Op op : {Op::Row, Op::Live, Op::Dump, Op::Png}) {
    EXPECT_EQ(FormatLine(StepOf(op)), "") << CommandName(op);
  }
}

}  // namespace
}  // namespace kerovan::replay
