// The high-score file's text as anyone could leave it: the reader, and the writer's edit of the
// text, which must give back the value it wrote whatever the file held before.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace {

using namespace kerovan::platform;

constexpr int32_t Default = 77;
constexpr int32_t Written = -31337;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "IniFileFuzz: %s\n", what);
  std::abort();
}

// What the high-score reader makes of the file's text.
int32_t ReadHighScore(std::string_view text) {
  std::optional<std::string> value = IniText(text).Value("HIGHSCORE", "KRVHS");
  if (!value) return Default;
  return ParseInt32(*value).value_or(Default);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadHighScore(text);

  const std::string edited = SetIniValue(text, "HIGHSCORE", "KRVHS", std::to_string(Written));
  Check(ReadHighScore(edited) == Written, "the edited text does not read back the value written");

  if (std::optional<int32_t> number = ParseInt32(text)) {
    Check(ParseInt32(std::to_string(*number)) == number, "a number does not read back");
  }
  return 0;
}
