// The settings file: what a read makes of every kind of file content, and a write that keeps the
// rest of the file, replaces it atomically and reports a failure naming the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "TempFolder.h"
#include "WithoutWriteOverride.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

namespace kerovan::platform {
namespace {

using testing::ReadText;
using testing::TempFolder;
using testing::WriteText;

using namespace std::string_literals;

// No case below stores 77, so a result of 77 can only be the fallback and not a value read from
// the file.
constexpr int32_t Default = 77;

// One file content and what a read of it must give. The name also becomes part of the test's name,
// so it must stay unique after its spaces are replaced.
struct ReadCase {
  const char* name;
  std::optional<std::string> content;  // nothing: no file at all
  int32_t expected;
};

// Both tests of IniReadTest run over this table, so a new row is also tried as the starting
// content of a write. Contents holding NUL bytes need an explicit length or the s suffix, since a
// string built from a plain literal ends at the first NUL. Numbers outside 32 bits give Default
// and are not clamped: 2147483647 is read, 2147483648 is not.
const ReadCase ReadCases[] = {
    {"missing file", std::nullopt, Default},
    {"empty file", "", Default},
    {"plain", "[HIGHSCORE]\nKRVHS=123\n", 123},
    {"names in another case", "[highscore]\nkrvhs=5\n", 5},
    {"missing section", "[OTHER]\nKRVHS=5\n", Default},
    {"missing key", "[HIGHSCORE]\nOTHER=5\n", Default},
    {"key of the next section", "[HIGHSCORE]\n[OTHER]\nKRVHS=5\n", Default},
    {"commented out", "[HIGHSCORE]\n;KRVHS=5\n", Default},
    {"empty value", "[HIGHSCORE]\nKRVHS=\n", Default},
    {"spaces around", "  [ HIGHSCORE ]  \n\t KRVHS  =  42  \n", 42},
    {"space inside", "[HIGHSCORE]\nKRVHS=4 2\n", Default},
    {"negative", "[HIGHSCORE]\nKRVHS=-17\n", -17},
    {"plus sign", "[HIGHSCORE]\nKRVHS=+17\n", 17},
    {"sign alone", "[HIGHSCORE]\nKRVHS=-\n", Default},
    {"two signs", "[HIGHSCORE]\nKRVHS=--1\n", Default},
    {"largest", "[HIGHSCORE]\nKRVHS=2147483647\n", 2147483647},
    {"smallest", "[HIGHSCORE]\nKRVHS=-2147483648\n", INT32_MIN},
    {"one too large", "[HIGHSCORE]\nKRVHS=2147483648\n", Default},
    {"one too small", "[HIGHSCORE]\nKRVHS=-2147483649\n", Default},
    {"far too large", "[HIGHSCORE]\nKRVHS=99999999999999999999999\n", Default},
    {"leading zeros", "[HIGHSCORE]\nKRVHS=000012\n", 12},
    {"letters after", "[HIGHSCORE]\nKRVHS=12a\n", Default},
    {"letters", "[HIGHSCORE]\nKRVHS=abc\n", Default},
    {"hexadecimal", "[HIGHSCORE]\nKRVHS=0x10\n", Default},
    {"fraction", "[HIGHSCORE]\nKRVHS=1.5\n", Default},
    {"exponent", "[HIGHSCORE]\nKRVHS=1e3\n", Default},
    {"windows line ends", "[HIGHSCORE]\r\nKRVHS=9\r\n", 9},
    {"byte order mark", "\xEF\xBB\xBF[HIGHSCORE]\nKRVHS=9\n", 9},
    {"no final line end", "[HIGHSCORE]\nKRVHS=9", 9},
    {"binary junk", std::string("\x01\xff\0\x7f[\x80=\x00\n\x1b]", 12), Default},
    {"junk with a NUL before the entry", std::string("\x02\0\xfe\n[HIGHSCORE]\nKRVHS=8\n", 23), 8},
    // A section name left open is no section: the entries after it stay where they were.
    {"section name left open", "[HIGHSCORE]\n[A\nKRVHS=6\n", 6},
    {"section name across two lines", "[\nHIGHSCORE]\nKRVHS=6\n", Default},
    {"section name left open after a byte order mark", "\xEF\xBB\xBF[  ", Default},
    {"section name left open between two others",
     "\x01\xff\0\x7f[\x80=\0\n\x1b]\n[HIGHSCORE]\n[A\n]b=1\n[A]\nKRVHS=1"s, Default},
    // A NUL byte ends a line: a section may follow it.
    {"section after a NUL", "[HIGHSCORE]\nKRVHS=1\0[A]\nKRVHS=2\n"s, 1},
    {"section after NULs and junk",
     "\x01\xff\0\x7f[\x80=\0\n\x1b]\n[HIGHSCORE]\nKR\xff\xff\xff\x12VHS=8\n"
     "\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\0\0[A]\nKRVHS=1"s,
     Default},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

// Where the content is nullopt no file is written at all, which is a different case from an empty
// file.
TEST_P(IniReadTest, ReadsTheValueOrTheDefault) {
  TempFolder folder;
  std::string path = folder.File("KRV.INI");
  if (GetParam().content) WriteText(path, *GetParam().content);
  EXPECT_EQ(IniFile(path).ReadInteger("HIGHSCORE", "KRVHS", Default), GetParam().expected);
}

// After a write of every file content above, a read gives the value written.
TEST_P(IniReadTest, ReadsBackWhatWasWritten) {
  TempFolder folder;
  std::string path = folder.File("KRV.INI");
  if (GetParam().content) WriteText(path, *GetParam().content);
  // The value differs from Default and from every value in the table, so neither a stale entry nor
  // the fallback can pass for it. Writing and reading use separate IniFile objects, so the value
  // has to travel through the file.
  IniFile(path).WriteInteger("HIGHSCORE", "KRVHS", -31337);
  EXPECT_EQ(IniFile(path).ReadInteger("HIGHSCORE", "KRVHS", Default), -31337);
}

INSTANTIATE_TEST_SUITE_P(Contents, IniReadTest, ::testing::ValuesIn(ReadCases),
                         [](const ::testing::TestParamInfo<ReadCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // needs each name to be unique: "names in another case" becomes
                           // names_in_another_case. Two names that differ only in punctuation
                           // would collide.
                           std::string name = info.param.name;
                           for (char& c : name) {
                             // The cast matters because isalnum is undefined for a negative char.
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(IniRead, FindsTheEntryAtTheEndOfAHugeFile) {
  TempFolder folder;
  std::string path = folder.File("KRV.INI");
  std::string text;
  // Each section takes about 214 bytes, so 8 MiB holds roughly 39,000 of them. The wanted entry is
  // appended after the last one, so a read that stopped short of the end would return Default.
  for (int i = 0; text.size() < 8 * 1024 * 1024; ++i) {
    text += "[S" + std::to_string(i) + "]\nKEY=" + std::string(200, 'x') + "\n";
  }
  WriteText(path, text + "[HIGHSCORE]\nKRVHS=4711\n");
  EXPECT_EQ(IniFile(path).ReadInteger("HIGHSCORE", "KRVHS", Default), 4711);
}

TEST(IniRead, NeverCreatesTheFileAndTakesAFolderForNoFile) {
  TempFolder folder;
  std::string path = folder.File("KRV.INI");
  EXPECT_EQ(IniFile(path).ReadInteger("HIGHSCORE", "KRVHS", Default), Default);
  EXPECT_FALSE(std::filesystem::exists(path));
  // The path now exists but is a directory, and the read must still fall back to Default without
  // throwing.
  std::filesystem::create_directory(path);
  EXPECT_EQ(IniFile(path).ReadInteger("HIGHSCORE", "KRVHS", Default), Default);
}

// The whole text before and after the edit, so a change anywhere else in the file shows up too.
struct EditCase {
  const char* name;
  const char* before;
  const char* after;
};

// Every row sets KRVHS in HIGHSCORE to 5. A new key goes after the section's last entry and before
// the blank line that separates it from the next section. A last line without an end is given one
// first, otherwise the new header would join it as "b=1[HIGHSCORE]". When the section and key
// occur twice, both copies are set, so it does not matter which of them a reader takes.
const EditCase EditCases[] = {
    {"empty file", "", "[HIGHSCORE]\nKRVHS=5\n"},
    {"value replaced in place, spacing and case kept",
     "; top\n[Other]\nA = 1\n; before\n[highscore]\n; about it\nkrvhs = 12\nx=y\n; trailing\n",
     "; top\n[Other]\nA = 1\n; before\n[highscore]\n; about it\nkrvhs = 5\nx=y\n; trailing\n"},
    {"key added at the end of its section", "[HIGHSCORE]\nA=1\n\n[B]\nC=2\n",
     "[HIGHSCORE]\nA=1\nKRVHS=5\n\n[B]\nC=2\n"},
    {"section added after a last line without an end", "[A]\nb=1",
     "[A]\nb=1\n[HIGHSCORE]\nKRVHS=5\n"},
    {"windows line ends kept", "[HIGHSCORE]\r\nKRVHS=1\r\n", "[HIGHSCORE]\r\nKRVHS=5\r\n"},
    {"every copy of the key set", "[HIGHSCORE]\nKRVHS=1\n[HIGHSCORE]\nKRVHS=2\n",
     "[HIGHSCORE]\nKRVHS=5\n[HIGHSCORE]\nKRVHS=5\n"},
    {"same key in another section untouched", "[A]\nKRVHS=1\n",
     "[A]\nKRVHS=1\n[HIGHSCORE]\nKRVHS=5\n"},
};

// Works on text alone, with no file involved.
TEST(IniEdit, ChangesOnlyTheOneValue) {
  for (const EditCase& edit : EditCases) {
    EXPECT_EQ(SetIniValue(edit.before, "HIGHSCORE", "KRVHS", "5"), edit.after) << edit.name;
  }
}

TEST(IniWrite, KeepsOtherSectionsCommentsAndTheFileMode) {
  TempFolder folder;
  std::string path = folder.File("KRV.INI");
  WriteText(path, "; scores\n[Window]\nLeft=3\n\n[HIGHSCORE]\nKRVHS=10\n; the end\n");
  // With a common umask of 022 a newly created file would get 0644, and one from mkstemp gets
  // 0600, so 0640 after the write shows that the old mode was carried over.
  chmod(path.c_str(), 0640);
  IniFile(path).WriteInteger("HIGHSCORE", "KRVHS", 250);
  EXPECT_EQ(ReadText(path), "; scores\n[Window]\nLeft=3\n\n[HIGHSCORE]\nKRVHS=250\n; the end\n");
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // Nothing is left behind in the folder: only the file itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// Another program may change the file between two game overs; its changes are kept.
TEST(IniWrite, ReadsAFileReplacedSinceTheLastWrite) {
  TempFolder folder;
  std::string path = folder.File("KRV.INI");
  // One object is kept across the whole test on purpose: content remembered from the first write
  // would show up in the read and the write below.
  IniFile ini(path);
  ini.WriteInteger("HIGHSCORE", "KRVHS", 1);
  std::string replacement = folder.File("other.ini");
  WriteText(replacement, "[Extra]\nName=Ann\n[HighScore]\nKrvHs=900\n");
  // The rename puts a different file at the path. A handle still open on the old one would go on
  // reading 1 instead of 900.
  std::filesystem::rename(replacement, path);
  EXPECT_EQ(ini.ReadInteger("HIGHSCORE", "KRVHS", Default), 900);
  // Only 900 becomes 2. The Extra section and the other program's spelling of HighScore and KrvHs
  // survive, although the names asked for are in capitals.
  ini.WriteInteger("HIGHSCORE", "KRVHS", 2);
  EXPECT_EQ(ReadText(path), "[Extra]\nName=Ann\n[HighScore]\nKrvHs=2\n");
}

// One way for a write to fail. The trouble is made by a function because the folder exists only
// once the test is running.
struct FailedWriteCase {
  const char* name;
  // Makes the folder's trouble and returns the path to write to.
  std::function<std::string(const TempFolder&)> prepare;
  const char* reason;  // the system's reason, as the message gives it
};

void PrintTo(const FailedWriteCase& c, std::ostream* out) { *out << c.name; }

// Each row fails at a different point: no new file can be made in the folder, the path leads
// through a regular file, or the name is held by a directory.
const FailedWriteCase FailedWriteCases[] = {
    {"ReadOnlyFolder",
     [](const TempFolder& folder) {
       std::string path = folder.File("KRV.INI");
       WriteText(path, "[HIGHSCORE]\nKRVHS=10\n");
       // Has to follow WriteText, which could not create the file in a read-only folder. The file
       // itself stays writable; it is making a new file beside it that mode 0500 forbids, so a
       // write done in place would wrongly succeed here.
       chmod(folder.Path().c_str(), 0500);
       return path;
     },
     "Permission denied"},
    {"FileWhereTheFolderShouldBe",
     [](const TempFolder& folder) {
       WriteText(folder.File("notafolder"), "x");
       // The path treats a regular file as a folder, so nothing can be found or created below it.
       return folder.File("notafolder") + "/KRV.INI";
     },
     "Not a directory"},
    // The temporary file is written, the rename fails.
    {"FolderInPlaceOfTheFile",
     [](const TempFolder& folder) {
       std::string path = folder.File("KRV.INI");
       std::filesystem::create_directory(path);
       return path;
     },
     "Is a directory"},
};

class IniFailedWriteTest : public ::testing::TestWithParam<FailedWriteCase> {};

// The error names the file and gives the system's reason; whatever stood at the path stays as it
// was, and nothing is left behind in the folder.
TEST_P(IniFailedWriteTest, NamesTheFileAndLeavesEverythingAsItWas) {
  const FailedWriteCase& c = GetParam();
  // Mode 0500 does not hold back root, so under root the ReadOnlyFolder case depends on this
  // object. Being declared before the folder, it is also destroyed after it.
  testing::WithoutWriteOverride asAnyUser;
  TempFolder folder;
  const std::string path = c.prepare(folder);
  // The state is recorded after prepare has made the trouble and before the write. For
  // FileWhereTheFolderShouldBe the type is "not found" both times.
  const std::filesystem::file_type kind = std::filesystem::status(path).type();
  // Only a regular file has text to compare; a directory or a missing path counts as empty.
  const std::string before = std::filesystem::is_regular_file(path) ? ReadText(path) : "";
  // Each case starts with a single entry in the folder, so a temporary file left behind after a
  // failed rename would raise the count to two.
  const auto entries = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
  try {
    IniFile(path).WriteInteger("HIGHSCORE", "KRVHS", 20);
    // Returns from the test, so the comparisons below run only after a FileError. An exception of
    // another type is not caught here, and GoogleTest reports it as a failure.
    FAIL() << "the write did not fail";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
  }
  EXPECT_EQ(std::filesystem::status(path).type(), kind);
  EXPECT_EQ(std::filesystem::is_regular_file(path) ? ReadText(path) : "", before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), entries);
}

// These names are used unchanged as test names, which is why they are written without spaces,
// unlike those in ReadCases.
INSTANTIATE_TEST_SUITE_P(Troubles, IniFailedWriteTest, ::testing::ValuesIn(FailedWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ParseInt32, AcceptsOnlyDecimalWholeNumbersWithin32Bits) {
  EXPECT_EQ(ParseInt32("0"), 0);
  EXPECT_EQ(ParseInt32("-0"), 0);
  EXPECT_EQ(ParseInt32("-2147483648"), INT32_MIN);
  EXPECT_EQ(ParseInt32("2147483647"), INT32_MAX);
  EXPECT_EQ(ParseInt32("4294967296"), std::nullopt);  // wraps to 0 in 32 bits
  EXPECT_EQ(ParseInt32(""), std::nullopt);
  // Surrounding spaces are refused here, although the "spaces around" case still reads 42 from a
  // file: trimming is not this function's work.
  EXPECT_EQ(ParseInt32(" 1"), std::nullopt);
}

}  // namespace
}  // namespace kerovan::platform
