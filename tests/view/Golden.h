// Comparing a stage with a committed golden PNG, pixel by pixel. On a mismatch the actual picture
// is written beside the test output. With KEROVAN_UPDATE_GOLDEN=1 the golden is rewritten instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "view/Png.h"

namespace kerovan::view {

// Returns void because gtest's FAIL and ASSERT macros leave the function with a plain return; they
// end only this helper, and the calling test runs on.
inline void ExpectMatchesGolden(SDL_Surface* stage, const std::string& name) {
  const std::string golden = std::string(KEROVAN_GOLDEN_DIR) + "/" + name + ".png";
  const std::string actual = std::string(KEROVAN_TEST_OUTPUT_DIR) + "/" + name + ".actual.png";
  const char* update = std::getenv("KEROVAN_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites; "0" or "true" still compares. Nothing is compared after a
  // rewrite.
  if (update != nullptr && std::string(update) == "1") {
    WritePng(stage, golden.c_str());
    std::cout << "updated the golden image " << golden << "\n";
    return;
  }
  if (!std::filesystem::exists(golden)) {
    WritePng(stage, actual.c_str());
    FAIL() << "no golden image " << golden << "; the actual picture is " << actual
           << "; run with KEROVAN_UPDATE_GOLDEN=1 to make it";
  }
  SurfacePtr expected = ReadPng(golden.c_str());
  // Sizes must agree before the loop, which reads the golden at the stage's own coordinates; a
  // smaller golden would be read out of bounds.
  ASSERT_EQ(expected->w, stage->w) << golden;
  ASSERT_EQ(expected->h, stage->h) << golden;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < stage->h; ++y) {
    for (int x = 0; x < stage->w; ++x) {
      if (PixelAt(stage, x, y) == PixelAt(expected.get(), x, y)) continue;
      // The count is tested before it is raised, so only the first mismatch, topmost and then
      // leftmost, sets the position.
      if (differing++ == 0) firstX = x, firstY = y;
    }
  }
  if (differing > 0) {
    WritePng(stage, actual.c_str());
    ADD_FAILURE() << differing << " pixels differ from " << golden << ", the first at (" << firstX
                  << ", " << firstY << "); the actual picture is " << actual
                  << " (KEROVAN_UPDATE_GOLDEN=1 rewrites the golden on purpose)";
  }
}

}  // namespace kerovan::view
