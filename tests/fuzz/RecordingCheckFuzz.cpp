// A recording as anyone could hand it to `kerovan --watch`: it is accepted or refused with a
// RecordingError naming a line of the file; what is accepted is accepted again without its cut
// last line, and each of its lines reads back the same once written as a recording writes it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/RecordingCheck.h"
#include "core/Script.h"

namespace {

using namespace kerovan::replay;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "RecordingCheckFuzz: %s\n", what);
  std::abort();
}

int64_t CountLines(std::string_view bytes) {
  int64_t lines = 0;
  for (char c : bytes) lines += c == '\n' ? 1 : 0;
  return lines;
}

bool SameStep(const Step& a, const Step& b) {
  return a.op == b.op && a.number == b.number && (a.op != Op::Answer || a.answer == b.answer);
}

void CheckLinesWrittenBack(std::string_view whole) {
  while (!whole.empty()) {
    const size_t end = whole.find('\n');
    const std::optional<Step> step = ParseLine(whole.substr(0, end));
    whole.remove_prefix(end + 1);
    if (!step) continue;
    const std::string line = FormatLine(*step);
    Check(!line.empty() && line.back() == '\n', "an accepted line is not written back");
    const std::optional<Step> again = ParseLine(std::string_view(line).substr(0, line.size() - 1));
    Check(again && SameStep(*again, *step), "a line written back reads as another step");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  RecordingCheck check;
  try {
    check = CheckRecording(bytes);
  } catch (const RecordingError& error) {
    const bool wholeFile = size > MaxRecordingBytes;
    Check(wholeFile ? error.Line() == 0 : error.Line() >= 1 && error.Line() <= CountLines(bytes),
          "a refusal names no line of the file");
    return 0;
  }
  Check(check.lines == CountLines(bytes), "the whole lines are miscounted");
  Check(check.cut == (check.playableBytes < size), "the cut is misjudged");
  const std::string_view whole = bytes.substr(0, check.playableBytes);
  Check(whole.empty() || whole.back() == '\n', "the playable part ends inside a line");
  const RecordingCheck again = CheckRecording(whole);
  Check(!again.cut && again.lines == check.lines && again.ended == check.ended,
        "the playable part alone is judged differently");
  CheckLinesWrittenBack(whole);
  return 0;
}
