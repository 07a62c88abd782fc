// The six-digit number renderer's rule: which digit, if any, each of the six positions writes for
// a signed 32-bit value. Positions that write nothing leave the stage untouched.
#pragma once

#include <array>
#include <cstdint>

namespace kerovan::view {

constexpr int DigitPositions = 6;
constexpr int DigitStep = 17;  // pixels between positions, whatever the glyphs' widths
constexpr int NoDigit = -1;

// Left to right: hundred thousands to units; each entry 0..9, or NoDigit.
std::array<int, DigitPositions> SixDigits(int32_t value);

}  // namespace kerovan::view
