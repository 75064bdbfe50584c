/*
 * Scalar hex helpers. hexDigitValue maps one character to 0-15 or -1, parseHex2 joins two digits
 * into a byte, parseHex4 joins two bytes into a 16-bit value, and hexDigitChar maps a value back
 * to a digit.
 */
#include "hex-digits.h"

int hexDigitValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool parseHex2(const char* p, uint8_t& value) {
  int hi = hexDigitValue(static_cast<unsigned char>(p[0]));
  int lo = hexDigitValue(static_cast<unsigned char>(p[1]));
  if (hi < 0 || lo < 0) return false;
  // For "3F", 3 << 4 | 15 gives 0x3F.
  value = static_cast<uint8_t>(hi << 4 | lo);
  return true;
}

bool parseHex4(const char* p, uint32_t& value) {
  uint8_t hi, lo;
  if (!parseHex2(p, hi) || !parseHex2(p + 2, lo)) return false;
  value = static_cast<uint32_t>(hi) << 8 | lo;
  return true;
}

char hexDigitChar(unsigned value) {
  return static_cast<char>(value < 10 ? '0' + value : 'A' + (value - 10));
}
