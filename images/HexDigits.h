#pragma once
// Hexadecimal digit pairs: read in one pass that also tells a character that is no digit,
// and written in one pass that also sums the bytes.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/Types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qx {

namespace detail {
// The value of the pair whose first character is the index's low byte and whose second is
// its high byte (digits of either case), or HexPairBad when either is no hexadecimal digit.
inline constexpr u32 HexPairBad = 0x10000;
extern const std::array<u32, 0x10000> HexPairValues;

// The two upper-case digits of every byte, side by side.
constexpr std::array<char, 512> MakeHexPairTable() {
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::array<char, 512> t{};
  for (std::size_t b = 0; b < 256; ++b) {
    t[2 * b] = digits[b >> 4];
    t[2 * b + 1] = digits[b & 0x0F];
  }
  return t;
}
inline constexpr std::array<char, 512> HexPairTable = MakeHexPairTable();
}  // namespace detail

#if defined(__SSE2__)
namespace detail {
// The bytes of the eight pairs in chars, in the low half; digits gets a lane of ones for
// each character that is a hexadecimal digit.
inline __m128i DecodeSixteenDigits(__m128i chars, __m128i& digits) {
  const __m128i decimal = _mm_sub_epi8(chars, _mm_set1_epi8('0'));
  const __m128i isDecimal = _mm_cmpeq_epi8(_mm_min_epu8(decimal, _mm_set1_epi8(9)), decimal);
  const __m128i letter = _mm_sub_epi8(_mm_or_si128(chars, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
  digits = _mm_or_si128(isDecimal, isLetter);
  const __m128i value =
      _mm_or_si128(_mm_and_si128(isDecimal, decimal), _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
  // A pair in each 16-bit lane, its first digit in the low byte.
  const __m128i pairs =
      _mm_or_si128(_mm_and_si128(_mm_slli_epi16(value, 4), _mm_set1_epi16(0xF0)), _mm_srli_epi16(value, 8));
  return _mm_packus_epi16(pairs, _mm_setzero_si128());
}
}  // namespace detail
#endif

// Decodes out.size() pairs from the digits at the start of text into out, and their byte
// sum into sum. False when a character is no hexadecimal digit (out and sum then mean
// nothing), or when text is shorter than 2 * out.size() characters (the callers tell a
// short line from its length first). Every data record's bytes pass here: eight pairs a
// step side by side where the machine has the instructions for it, the rest with one table
// lookup a pair.
inline bool DecodeHexPairs(std::string_view text, std::span<u8> out, u32& sum) {
  if (text.size() < 2 * out.size()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  u32 s = 0;
#if defined(__SSE2__)
  if (out.size() >= 8) {
    const __m128i zero = _mm_setzero_si128();
    __m128i all = _mm_set1_epi8(-1), digits;
    for (; i + 8 <= out.size(); i += 8, p += 16) {
      const __m128i bytes = detail::DecodeSixteenDigits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), digits);
      all = _mm_and_si128(all, digits);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out.data() + i), bytes);
      s += static_cast<u32>(_mm_cvtsi128_si32(_mm_sad_epu8(bytes, zero)));
    }
    if (_mm_movemask_epi8(all) != 0xFFFF) return false;
  }
#endif
  // At most 255 + 1 pairs: their values alone stay below HexPairBad, so the sum tells both.
  for (; i < out.size(); ++i, p += 2) {
    const u32 v = detail::HexPairValues[p[0] | (u32{p[1]} << 8)];
    s += v;
    out[i] = static_cast<u8>(v);
  }
  sum = s & (detail::HexPairBad - 1);
  return s < detail::HexPairBad;
}

// The two upper-case hex digits of b written at out; returns where the next goes.
inline char* PutHexByte(char* out, u8 b) {
  out[0] = detail::HexPairTable[2u * b];
  out[1] = detail::HexPairTable[2u * b + 1];
  return out + 2;
}

// Writes the two upper-case digits of each byte at out (2 * bytes.size() characters) and
// returns the bytes' sum. Every saved data byte passes here: sixteen bytes a step side by
// side where the machine has the instructions for it, the rest from the table.
inline u32 EncodeHexPairs(std::span<const u8> bytes, char* out) {
  std::size_t i = 0;
  u32 sum = 0;
#if defined(__SSE2__)
  if (bytes.size() >= 16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i nibble = _mm_set1_epi8(0x0F);
    // A nibble above 9 is a letter: 'A' lies this far above '0' + 10.
    const auto digits = [](__m128i n) {
      const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(n, _mm_set1_epi8(9)), _mm_set1_epi8('A' - '0' - 10));
      return _mm_add_epi8(_mm_add_epi8(n, _mm_set1_epi8('0')), letters);
    };
    __m128i sums = zero;
    for (; i + 16 <= bytes.size(); i += 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
      sums = _mm_add_epi64(sums, _mm_sad_epu8(b, zero));
      const __m128i high = _mm_and_si128(_mm_srli_epi16(b, 4), nibble);
      const __m128i low = _mm_and_si128(b, nibble);
      // Each byte's high digit first.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), digits(_mm_unpacklo_epi8(high, low)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), digits(_mm_unpackhi_epi8(high, low)));
    }
    sum = static_cast<u32>(_mm_cvtsi128_si32(sums)) + static_cast<u32>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; i < bytes.size(); ++i) {
    PutHexByte(out + 2 * i, bytes[i]);
    sum += bytes[i];
  }
  return sum;
}

// Upper-case hex digits appended to out.
inline void AppendHexByte(std::string& out, u8 b) {
  std::array<char, 2> two{};
  PutHexByte(two.data(), b);
  out.append(two.data(), two.size());
}

}  // namespace qx
