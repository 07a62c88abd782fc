// The check of a recording from outside: what it accepts, each way it refuses (with the line), and
// a file cut off in its last line, which is not refused but incomplete.
#include <gtest/gtest.h>

#include <string>

#include "core/RecordingCheck.h"

namespace kerovan::replay {
namespace {

constexpr const char* Header = "version 1\nstore 0\n";

TEST(RecordingCheck, AcceptsEveryLineARecordingHolds) {
  // A comment and a blank line may stand before the version line and after the end line. The
  // largest single counts, 5529600 ticks and 86400 seconds, and both ends of the clock's range are
  // included, since a bound itself is still accepted.
  const std::string text = std::string("# best 300\n\n") + Header +
                           "tick 12\nsecond\nclock 1000\nkey Enter\ntick\nkey Space\nkey Left\n"
                           "key Z\nkey Right\nkey C\nkey Up\nkey X\ntick 5529600\nsecond 86400\n"
                           "answer again\nanswer end\nanswer close\nstore -5\nclock 0\n"
                           "clock 253402300799\nkey 13\nkey Esc\nend\n# after the end\n\n";
  const RecordingCheck check = CheckRecording(text);
  EXPECT_TRUE(check.Complete());
  EXPECT_TRUE(check.ended);
  EXPECT_FALSE(check.cut);
  // Comments and blank lines count too: 2 before the header, 2 in it and 25 after it. This keeps
  // reported line numbers equal to the file's own.
  EXPECT_EQ(check.lines, 29);
  // The text ends with a newline, so no part of it is held back as a cut line.
  EXPECT_EQ(check.playableBytes, text.size());
}

struct Refused {
  // A std::string rather than a C string, because one case contains a zero byte that would
  // otherwise end the text early.
  std::string text;
  int64_t line;
  std::string reason;  // a part of the message
};

TEST(RecordingCheck, RefusesWhatNoRecordingHoldsNamingTheLine) {
  const std::string h = Header;
  // Numeric limits are tested one step outside, such as tick 0 and 5529601. Columns in the
  // messages count bytes from 1: in "# caf" followed by 0xc3 the bad byte is the sixth. The
  // zero-byte case passes its length of 6 explicitly, and the long comment has 2 + 199 = 201
  // characters, one too many.
  const Refused cases[] = {
      {"store 0\nversion 1\n", 1, "begins with \"version 1\""},
      {"tick\n", 1, "begins with \"version 1\""},
      {"version 3\nstore 0\n", 1, "format version 3 is not known"},
      {h + "daily 2026-12-17\n", 3, "a daily line in a recording of version 1"},
      {"version 2\nstore 0\nclock 1797465600\n", 3, "names its day before its clock line"},
      {"version 2\nstore 0\ndaily 2026-12-17\nclock 1797465601\n", 4,
       "clock 1797465601 is not the daily deal's 2026-12-17 (1797465600)"},
      {"version 2\nstore 0\ndaily 2026-12-17\nclock 1797465600\nkey Enter\nanswer again\n"
       "clock 1797552000\n",
       7, "is not the daily deal's"},
      {"version 2\nstore 0\ndaily 2026-12-17\ndaily 2026-12-17\n", 4, "a daily line after"},
      {"version 2\nstore 0\ndaily 2026-12-32\n", 3, "bad day"},
      {"version 1\ntick\n", 2, "followed by \"store N\""},
      {"version 1\nstore 2147483648\n", 2, "bad number"},
      {h + "version 1\n", 3, "a second version line"},
      {h + "tick\npng out.png\n", 4, "\"png\" is a command of the replay tool's tests"},
      {h + "row 0: -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1\n", 3, "\"row\""},
      {h + "live 3\n", 3, "\"live\""},
      {h + "dump\n", 3, "\"dump\""},
      {h + "fire\n", 3, "unknown command \"fire\""},
      {h + "key 65\n", 3, "key code 65 is not one of the game's keys"},
      {h + "key Return\n", 3, "unknown key"},
      {h + "tick 0\n", 3, "tick count 0 is out of range (1 to 5529600)"},
      {h + "tick 5529601\n", 3, "tick count 5529601 is out of range"},
      {h + "second 86401\n", 3, "second count 86401 is out of range (1 to 86400)"},
      {h + "second 0\n", 3, "second count 0"},
      {h + "clock -1\n", 3, "clock -1 is out of range"},
      {h + "clock 253402300800\n", 3, "clock 253402300800 is out of range"},
      {h + "answer maybe\n", 3, "unknown answer"},
      {h + "end\ntick\n", 4, "a line after the end line"},
      {h + "end\nend\n", 4, "a line after the end line"},
      {h + "tick\x1b[2J\n", 3, "byte 0x1b in column 5 is not printable text"},
      {h + "# caf\xc3\xa9\n", 3, "byte 0xc3 in column 6"},
      {h + std::string("tick\0\n", 6), 3, "byte 0x00 in column 5"},
      {h + "# " + std::string(199, 'x') + "\n", 3, "longer than 200 characters"},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(refused.text);
    try {
      CheckRecording(refused.text);
      // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted";
    } catch (const RecordingError& error) {
      EXPECT_EQ(error.Line(), refused.line);
      EXPECT_NE(std::string(error.what()).find(refused.reason), std::string::npos) << error.what();
      // The line number stands between the file name and the message, as in "f.replay:3: ...".
      EXPECT_EQ(RefusalText("f.replay", error),
                "f.replay:" + std::to_string(refused.line) + ": " + error.what());
    }
  }
}

// Sixteen days of ticks and of seconds in all are accepted (a run of any length a player can make);
// one more of either is refused at the line that passes the bound, however the counts are split.
TEST(RecordingCheck, BoundsTheSumOfTheTickAndSecondCounts) {
  std::string days = Header;
  // Each round adds the largest count one line may hold, so 16 rounds reach both sums exactly: 16
  // * 5529600 = 88473600 ticks and 16 * 86400 = 1382400 seconds.
  for (int day = 0; day < 16; ++day) days += "tick 5529600\nsecond 86400\n";
  EXPECT_EQ(CheckRecording(days).lines, 34);
  const Refused cases[] = {
      {days + "key Space\ntick\n", 36, "the tick counts add up to more than 88473600 (16 days)"},
      {days + "second\n", 35, "the second counts add up to more than 1382400 (16 days)"},
  };
  for (const Refused& refused : cases) {
    try {
      CheckRecording(refused.text);
      ADD_FAILURE() << "accepted";
    } catch (const RecordingError& error) {
      EXPECT_EQ(error.Line(), refused.line);
      EXPECT_EQ(std::string(error.what()), refused.reason);
    }
  }
}

// The file's lines: comments of the longest a line may be.
// A run of the daily deal: version 2, its day before its first deal, every deal at its midnight.
TEST(RecordingCheck, TakesARunOfTheDailyDealAndGivesItsDay) {
  // Ticks may come before the daily line, but a clock line may not. The deal after "answer again"
  // repeats the same clock value, as a daily run requires.
  const RecordingCheck check = CheckRecording(
      "version 2\nstore 0\ntick 5\ndaily 2026-12-17\nclock 1797465600\nkey Enter\n"
      "tick\nanswer again\ntick\nclock 1797465600\nend\n");
  EXPECT_TRUE(check.Complete());
  EXPECT_EQ(check.day, 1797465600);
  // A version 1 run has no day, and its clock may be any value in range.
  EXPECT_FALSE(CheckRecording(std::string(Header) + "clock 5\nend\n").day);
}

TEST(RecordingCheck, RefusesAFileOverTheBoundAsAWhole) {
  // Exactly the longest line allowed plus its newline, so that the size of the file is the only
  // reason to refuse it.
  const std::string comment = "#" + std::string(MaxLineLength - 1, 'x') + "\n";
  std::string text = Header;
  while (text.size() <= MaxRecordingBytes) text += comment;
  // The loop stops above the bound, so this only shortens the text. Growing it would append zero
  // bytes, which are refused for a different reason.
  text.resize(MaxRecordingBytes + 1);
  try {
    CheckRecording(text);
    ADD_FAILURE() << "accepted";
  } catch (const RecordingError& error) {
    EXPECT_EQ(error.Line(), 0);
    EXPECT_EQ(RefusalText("f.replay", error), "f.replay: the file is larger than 64 MB");
  }
  // At the bound itself the file passes. The shortening may cut into the last comment, which makes
  // the recording incomplete but does not refuse it.
  text.resize(MaxRecordingBytes);
  EXPECT_NO_THROW(CheckRecording(text));
}

// A cut line is neither checked nor played, whatever it holds; the lines before it are.
TEST(RecordingCheck, ACutLastLineIsIncompleteNotRefused) {
  const std::string whole = std::string(Header) + "tick 12\nkey Space\n";
  // Only the missing newline makes a line cut. "tick 12" and "end" would be valid with one, "png
  // out" and the control byte would be refused, and all are treated alike here.
  for (const std::string cut : {"ti", "tick 12", "png out", "\x1b", "key Spa", "end"}) {
    SCOPED_TRACE(cut);
    const RecordingCheck check = CheckRecording(whole + cut);
    // Playing must stop at the last newline, before the cut text.
    EXPECT_EQ(check.playableBytes, whole.size());
    EXPECT_TRUE(check.cut);
    EXPECT_FALSE(check.ended);
    EXPECT_FALSE(check.Complete());
    EXPECT_EQ(check.lines, 4);
    EXPECT_EQ(CompletenessText(check), "incomplete: line 5 is cut off");
  }
  // A bad line before the cut is still refused.
  EXPECT_THROW(CheckRecording(std::string(Header) + "dump\ntick 1"), RecordingError);
}

TEST(RecordingCheck, SaysWhetherTheRunReachedItsEnd) {
  struct Case {
    std::string text;
    std::string said;
  };
  // Text that stops inside or before the header is incomplete, not refused. A cut line is reported
  // ahead of the missing end line, and "end" counts only with its newline.
  const Case cases[] = {
      {"", "incomplete: no end line (the run stopped before its end)"},
      {"vers", "incomplete: line 1 is cut off"},
      {"version 1\n", "incomplete: no end line (the run stopped before its end)"},
      {std::string(Header) + "tick 3\n",
       "incomplete: no end line (the run stopped before its end)"},
      {std::string(Header) + "tick 3\nend", "incomplete: line 4 is cut off"},
      {std::string(Header) + "tick 3\nend\n", "complete"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompletenessText(CheckRecording(c.text)), c.said) << c.text;
  }
}

}  // namespace
}  // namespace kerovan::replay
