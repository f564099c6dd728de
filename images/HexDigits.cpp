/*
 * Builds the lookup table that DecodeHexPairs uses. It has one entry for every pair of characters,
 * with the first character in the index's low byte. Each entry holds the byte value of the pair,
 * or HexPairBad when either character is not a hex digit.
 */
#include "images/HexDigits.h"

namespace qx::detail {

namespace {
// 0x10 is above every digit value, so a single bit test on the two values OR-ed together catches
// either character.
constexpr u32 NoDigit = 0x10;

constexpr u32 DigitValue(unsigned c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return NoDigit;
}

constexpr std::array<u8, 256> MakeDigitValues() {
  std::array<u8, 256> t{};
  for (unsigned c = 0; c < 256; ++c) t[c] = static_cast<u8>(DigitValue(c));
  return t;
}
constexpr std::array<u8, 256> DigitValues = MakeDigitValues();

constexpr std::array<u32, 0x10000> MakeHexPairValues() {
  std::array<u32, 0x10000> t{};
  for (unsigned i = 0; i < t.size(); ++i) {
    const u32 high = DigitValues[i & 0xFF], low = DigitValues[i >> 8];
    // For example, "1F" is at index 0x4631: the low byte '1' gives high = 1, and 'F' gives low =
    // 15, so the entry is 0x1F.
    t[i] = ((high | low) & NoDigit) != 0 ? HexPairBad : (high << 4) | low;
  }
  return t;
}
}  // namespace

// Made at compile time where the compiler's evaluation limits allow it, else before main().
const std::array<u32, 0x10000> HexPairValues = MakeHexPairValues();

}  // namespace qx::detail
