#include "hex-digits.h"

#include "gtest/gtest.h"

TEST(HexDigits, DecodesBothCasesAndRejectsEverythingElse) {
  EXPECT_EQ(hexDigitValue('0'), 0);
  EXPECT_EQ(hexDigitValue('9'), 9);
  EXPECT_EQ(hexDigitValue('A'), 10);
  EXPECT_EQ(hexDigitValue('f'), 15);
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
