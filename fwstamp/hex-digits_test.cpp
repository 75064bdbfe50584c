/*
 * Checks the hex-digit helpers against one another: single-character decoding for both cases and
 * for rejected characters, two- and four-digit parsing, and block decoding. The block test treats
 * hexDigitValue as the reference and requires decodeHexBytes to agree with it for every byte value
 * in every digit place.
 */
#include "hex-digits.h"

#include <cstring>
#include <string>

#include "gtest/gtest.h"

TEST(HexDigits, DecodesBothCasesAndRejectsEverythingElse) {
  EXPECT_EQ(hexDigitValue('0'), 0);
  EXPECT_EQ(hexDigitValue('9'), 9);
  EXPECT_EQ(hexDigitValue('A'), 10);
  EXPECT_EQ(hexDigitValue('f'), 15);
  // The characters just outside each digit range, a space, CR, NUL, 0x1A and a byte above 0x7F
  // must all give -1.
  for (int c : std::initializer_list<int>{'/', ':', '@', 'G', '`', 'g', ' ', '\r', 0, 0x1A, 0xC6})
    EXPECT_EQ(hexDigitValue(static_cast<unsigned char>(c)), -1) << c;

  uint8_t b = 0;
  EXPECT_TRUE(parseHex2("aB", b));
  EXPECT_EQ(b, 0xAB);
  uint32_t w = 0;
  EXPECT_TRUE(parseHex4("fFf8", w));
  EXPECT_EQ(w, 0xFFF8u);
  EXPECT_FALSE(parseHex2("1G", b));
  EXPECT_FALSE(parseHex4("12 4", w));
}

TEST(HexDigits, BlockDecodingAgreesWithTheTableForEveryCharacterAndPlace) {
  // 28 digits: a block of sixteen, one of eight and a tail, so that every
  // decoding path sees every character in every place.
  const std::string valid = "0123456789abcdefABCDEF0a1B2c";
  uint8_t out[14];
  ASSERT_TRUE(decodeHexBytes(valid.data(), 14, out));
  const uint8_t want[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                          0xAB, 0xCD, 0xEF, 0x0A, 0x1B, 0x2C};
  EXPECT_EQ(std::memcmp(out, want, 14), 0);
  uint8_t inverted[14];
  // The fourth argument is XORed into every decoded byte, so 0xFF yields each wanted byte
  // inverted.
  ASSERT_TRUE(decodeHexBytes(valid.data(), 14, inverted, 0xFF));
  for (int i = 0; i < 14; ++i) EXPECT_EQ(inverted[i], want[i] ^ 0xFF) << i;
  for (size_t place = 0; place < valid.size(); ++place) {
    for (int c = 0; c < 256; ++c) {
      std::string digits = valid;
      digits[place] = static_cast<char>(c);
      const bool isDigit = hexDigitValue(static_cast<unsigned char>(c)) >= 0;
      // With one digit replaced, the whole block must fail exactly when that character is no
      // digit.
      ASSERT_EQ(decodeHexBytes(digits.data(), 14, out), isDigit) << place << " " << c;
      if (isDigit) {
        uint8_t byte = 0;
        // place / 2 * 2 is the start of the digit pair that holds the changed place; for example,
        // place 5 gives offset 4, which is output byte 2.
        ASSERT_TRUE(parseHex2(digits.data() + place / 2 * 2, byte));
        ASSERT_EQ(out[place / 2], byte);
      }
    }
  }
}
