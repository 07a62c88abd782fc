// The statistics' file as anyone could leave it: every figure read is within its range, and what
// is read is written back and read again as the same figures, with nothing skipped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/Statistics.h"

namespace {

using namespace kerovan::app;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "StatisticsFuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const StatisticsText parsed = ParseStatistics(bytes);
  Check((parsed.junk.count == 0) == (parsed.junk.first == 0), "junk counted without its line");
  const Statistics& s = parsed.statistics;
  Check(s.games >= 0 && s.frames >= 0 && s.shots >= 0 && s.columns >= 0 && s.best >= 0 &&
            s.scoreSum >= 0,
        "a negative figure");
  const StatisticsText again = ParseStatistics(FormatStatistics(s));
  Check(again.junk.count == 0, "a figure written back is junk");
  Check(again.statistics == s, "the figures written back read as others");
  Statistics sum = s;
  sum.Add(s);
  Check(sum.games >= s.games && sum.best == s.best, "adding lost a figure");
  return 0;
}
