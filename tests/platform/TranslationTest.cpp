// Filling a translated text's arguments: each {N} by its argument, in the order the text puts them.
#include <gtest/gtest.h>

#include "platform/Translation.h"

namespace kerovan::platform {
namespace {

TEST(Fill, PutsEachArgumentWhereItsNumberStands) {
  const struct {
    const char* pattern;
    std::initializer_list<std::string_view> args;
    const char* expected;
  } cases[] = {
      {"no audio device ({1}); looks every {2} s",
       {"pulse", "2"},
       "no audio device (pulse); looks every 2 s"},
      {"{2} before {1}", {"one", "two"}, "two before one"},
      {"{1}{1}", {"x"}, "xx"},
      {"{1} and {3}", {"a", "b"}, "a and {3}"},  // no third argument: written as it stands
      {"{0} {} {x} {12} {", {"a"}, "{0} {} {x} {12} {"},
      {"braces in an argument: {1}", {"{2}"}, "braces in an argument: {2}"},
      {"", {"a"}, ""},
      {"「{1}」: 値", {"/tmp/kerovan.ini"}, "「/tmp/kerovan.ini」: 値"},
  };
  for (const auto& c : cases) EXPECT_EQ(Fill(c.pattern, c.args), c.expected) << c.pattern;
}

}  // namespace
}  // namespace kerovan::platform
