// A replay script as anyone could write it, parsed line by line as the replay tool reads it and
// never run: each line is a step, nothing, or a ScriptError. The steps a recording holds, written
// back as a recording writes them, read again as the same steps in the same order; the others
// (row, live, dump, png) are never written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Script.h"

namespace {

using namespace kerovan::replay;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "ReplayScriptFuzz: %s\n", what);
  std::abort();
}

bool Recorded(Op op) { return op != Op::Row && op != Op::Live && op != Op::Dump && op != Op::Png; }

bool SameStep(const Step& a, const Step& b) {
  return a.op == b.op && a.number == b.number && (a.op != Op::Answer || a.answer == b.answer);
}

// The steps of every line that parses; a line that does not is passed over.
std::vector<Step> Steps(std::string_view script) {
  std::vector<Step> steps;
  while (!script.empty()) {
    const size_t end = script.find('\n');
    try {
      if (std::optional<Step> step = ParseLine(script.substr(0, end))) steps.push_back(*step);
    } catch (const ScriptError&) {
    }
    script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
  }
  return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<Step> steps = Steps({reinterpret_cast<const char*>(data), size});
  std::vector<Step> recorded;
  std::string written;
  for (const Step& step : steps) {
    const std::string line = FormatLine(step);
    if (!Recorded(step.op)) {
      Check(line.empty(), "a step a recording never holds was written");
      continue;
    }
    Check(!line.empty() && line.find('\n') == line.size() - 1,
          "a recorded step is not written as one line");
    recorded.push_back(step);
    written += line;
  }
  const std::vector<Step> again = Steps(written);
  Check(again.size() == recorded.size(), "the written lines read as another count of steps");
  for (size_t i = 0; i < again.size(); ++i) {
    Check(SameStep(again[i], recorded[i]), "a written line reads as another step");
    Check(FormatLine(again[i]) == FormatLine(recorded[i]), "a step read back is written otherwise");
  }
  return 0;
}
