// Decoding of the hexadecimal fields of an Intel HEX record line. Inline and
// table-driven: the loader decodes every character of the file.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define FWSTAMP_HEX_SSE2 1
#endif

namespace hexdetail {
constexpr uint8_t kInvalid = 0x10;
constexpr std::array<uint8_t, 256> makeTable() {
  std::array<uint8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) t[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) t[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'a' + 10);
  return t;
}
inline constexpr std::array<uint8_t, 256> kTable = makeTable();
}  // namespace hexdetail

// 0-15 for 0-9, A-F and a-f; -1 for any other character.
inline int hexDigitValue(unsigned char c) {
  uint8_t v = hexdetail::kTable[c];
  return v == hexdetail::kInvalid ? -1 : v;
}

// The digit's value, or a value with bit 4 set for a non-digit; lets a loop
// decode many digits and test validity once.
inline unsigned hexDigitOrInvalid(char c) {
  return hexdetail::kTable[static_cast<unsigned char>(c)];
}

// Two characters, more significant digit first. False on a non-digit.
inline bool parseHex2(const char* p, uint8_t& value) {
  unsigned hi = hexDigitOrInvalid(p[0]), lo = hexDigitOrInvalid(p[1]);
  if ((hi | lo) & hexdetail::kInvalid) return false;
  value = static_cast<uint8_t>(hi << 4 | lo);
  return true;
}

// Four characters, most significant digit first. False on a non-digit.
inline bool parseHex4(const char* p, uint32_t& value) {
  uint8_t hi, lo;
  if (!parseHex2(p, hi) || !parseHex2(p + 2, lo)) return false;
  value = static_cast<uint32_t>(hi) << 8 | lo;
  return true;
}

// The upper-case digit for 0-15.
inline char hexDigitChar(unsigned value) {
  return static_cast<char>(value < 10 ? '0' + value : 'A' + (value - 10));
}

// Decodes `count` bytes from 2 * count digits into `out`, each XORed with
// `mask`: sixteen digits at a time with SSE2, eight at a time on other
// little-endian hosts. Returns false if any character is not a digit; `out`
// then holds garbage.
inline bool decodeHexBytes(const char* digits, size_t count, uint8_t* out,
                           uint8_t mask = 0) {
  size_t i = 0;
#ifdef FWSTAMP_HEX_SSE2
  for (; i + 8 <= count; i += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits + 2 * i));
    const __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
    // Signed compares: bytes from 0x80 up are negative and match neither.
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                        _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)),
                                         _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
    if (_mm_movemask_epi8(_mm_or_si128(digit, letter)) != 0xFFFF) return false;
    const __m128i nibbles = _mm_add_epi8(_mm_and_si128(v, _mm_set1_epi8(0x0F)),
                                         _mm_and_si128(letter, _mm_set1_epi8(9)));
    // Each 16-bit lane holds a pair: high digit in its low byte.
    const __m128i pairs = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(nibbles, 4), _mm_set1_epi16(0xF0)),
                                       _mm_srli_epi16(nibbles, 8));
    const __m128i bytes = _mm_xor_si128(_mm_packus_epi16(pairs, pairs),
                                        _mm_set1_epi8(static_cast<char>(mask)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t k01 = 0x0101010101010101u, k80 = 0x8080808080808080u;
    for (; i + 4 <= count; i += 4) {
      uint64_t x;
      std::memcpy(&x, digits + 2 * i, 8);
      // Per byte, no carries between bytes as long as every byte is < 0x80:
      // the high bit of x + (0x80 - lo) says byte >= lo.
      const uint64_t lower = x | 0x20 * k01;
      const uint64_t digit = (x + 0x50 * k01) & ~(x + 0x46 * k01);
      const uint64_t letter = (lower + 0x1F * k01) & ~(lower + 0x19 * k01);
      if ((x & k80) || ((digit | letter) & k80) != k80) return false;
      const uint64_t nibbles = (x & 0x0F * k01) + 9 * ((x >> 6) & k01);
      uint64_t pairs = ((nibbles << 4) | (nibbles >> 8)) & 0x00FF00FF00FF00FFu;
      pairs = (pairs | pairs >> 8) & 0x0000FFFF0000FFFFu;
      pairs = (pairs | pairs >> 16) & 0xFFFFFFFFu;
      const auto four = static_cast<uint32_t>(pairs) ^ (mask * 0x01010101u);
      std::memcpy(out + i, &four, 4);
    }
  }
  unsigned invalid = 0;
  for (; i < count; ++i) {
    const unsigned hi = hexDigitOrInvalid(digits[2 * i]);
    const unsigned lo = hexDigitOrInvalid(digits[2 * i + 1]);
    invalid |= hi | lo;
    out[i] = static_cast<uint8_t>((hi << 4 | lo) ^ mask);
  }
  return !(invalid & hexdetail::kInvalid);
}
