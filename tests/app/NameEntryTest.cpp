// The name entry's editing: typing within the bound and the characters the stage shows, the
// gamepad's letters, Enter and Esc, and a name erased to nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/NameEntry.h"
#include "app/ScoreTable.h"

namespace kerovan::app {
namespace {

// Each case runs its edits on a fresh entry. Letters step around a ring of the 95 characters from
// space to '~': '~' plus one is a space, and -2 * 95 - 1 is two whole turns and one step back,
// from 'a' to '`'. A seventeenth character is dropped, whether typed or in the starting name.
TEST(NameEntry, EditsWithinWhatANameMayHold) {
  struct Case {
    const char* start;
    std::function<void(NameEntry&)> edit;
    const char* name;
  };
  const Case cases[] = {
      {"Ada", [](NameEntry& e) { e.Type('!'); }, "Ada!"},
      {"Ada",
       [](NameEntry& e) {
         // A tab, DEL and a byte above '~' all lie outside that ring, so the name must not change.
         e.Type('\t');
         e.Type('\x7f');
         e.Type('\xc3');
       },
       "Ada"},
      {"0123456789abcdef", [](NameEntry& e) { e.Type('g'); }, "0123456789abcdef"},
      {"0123456789abcdefXYZ", [](NameEntry&) {}, "0123456789abcdef"},
      {"Ada",
       [](NameEntry& e) {
         e.Erase();
         e.Erase();
       },
       "A"},
      {"Ada", [](NameEntry& e) { e.StepLetter(1); }, "Adb"},
      {"Ad~", [](NameEntry& e) { e.StepLetter(1); }, "Ad "},
      {"Ad ", [](NameEntry& e) { e.StepLetter(-1); }, "Ad~"},
      {"Ada", [](NameEntry& e) { e.StepLetter(-2 * 95 - 1); }, "Ad`"},
      {"Ada",
       [](NameEntry& e) {
         // The added letter repeats the last one, giving "Adaa", and the step then turns only the
         // new 'a' into 'b'.
         e.AddLetter();
         e.StepLetter(1);
       },
       "Adab"},
      {"B",
       [](NameEntry& e) {
         // With no last letter to step or repeat, both StepLetter and AddLetter begin at 'A'.
         e.Erase();
         e.StepLetter(1);
       },
       "A"},
      {"B",
       [](NameEntry& e) {
         e.Erase();
         e.AddLetter();
       },
       "A"},
  };
  for (const Case& c : cases) {
    NameEntry entry(c.start);
    c.edit(entry);
    EXPECT_EQ(entry.Name(), c.name) << c.start;
    // Edits alone, even refused ones, must not end the entry.
    EXPECT_FALSE(entry.Done()) << c.start;
  }
}

TEST(NameEntry, EnterTakesTheNameShownAndEscTheOneItStartedWith) {
  NameEntry accepted("Ada");
  accepted.Type('m');
  accepted.Accept();
  EXPECT_TRUE(accepted.Done());
  EXPECT_EQ(accepted.Name(), "Adam");

  NameEntry kept("Ada");
  kept.Type('m');
  kept.Keep();
  EXPECT_TRUE(kept.Done());
  EXPECT_EQ(kept.Name(), "Ada");

  // Erased to nothing or to spaces is no name: the one it started with stays.
  NameEntry erased("Ada");
  for (int i = 0; i < 3; ++i) erased.Erase();
  erased.Type(' ');
  erased.Accept();
  EXPECT_EQ(erased.Name(), "Ada");
  // Nothing of this starting name can be shown, so "Player" stands in even before Accept.
  NameEntry nothing("\n\t");
  EXPECT_EQ(nothing.Name(), "Player");
}

TEST(NameEntry, TheSystemsNameIsOneTheTableTakes) {
  const std::string name = SystemUserName();
  EXPECT_FALSE(name.empty());
  EXPECT_LE(name.size(), MaxNameLength);
  // Cleaning the name again must change nothing, so a game can be entered under it as it is.
  EXPECT_EQ(CleanName(name), name);
}

}  // namespace
}  // namespace kerovan::app
