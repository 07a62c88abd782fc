// The six-digit number rule: truncating division, remainders with the value's sign, and the zero
// rules that test the ten-thousands' digit d5 = q mod 10.
#include "view/SixDigits.h"

namespace kerovan::view {

std::array<int, DigitPositions> SixDigits(int32_t v) {
  const int32_t q = v / 100000;
  const int32_t d5 = q % 10;
  const int32_t d4 = (v / 10000) % 10;
  const int32_t d3 = (v / 1000) % 10;
  const int32_t d2 = (v / 100) % 10;
  const int32_t d1 = (v / 10) % 10;
  const int32_t d0 = v % 10;
  auto shown = [](int32_t digit, bool zeroShows) -> int {
    if (digit >= 1 && digit <= 9) return digit;
    return digit == 0 && zeroShows ? 0 : NoDigit;
  };
  return {
      q >= 1 && q <= 9 ? q : NoDigit,
      shown(d4, d5 != 0),
      shown(d3, d5 != 0 || d4 != 0),
      shown(d2, d5 != 0 || d4 != 0 || d3 != 0),
      shown(d1, d5 != 0 || d4 != 0 || d3 != 0 || d2 != 0),
      shown(d0, true),
  };
}

}  // namespace kerovan::view
