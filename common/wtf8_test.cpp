#include "wtf8.h"

#include <string>

#include "gtest/gtest.h"

TEST(Wtf8, RoundTripsEveryUtf16Text) {
  const std::u16string texts[] = {
      u"fw.hex", u"\u0101\u5DE5", u"\U0001F600",  // one, two and three bytes, a pair
      // (Lists, not "x" + ...: GCC 12 at -O3 warns falsely about that.)
      std::u16string{0xD800, u'x'},               // unpaired high surrogate
      std::u16string{u'x', 0xDC00},               // unpaired low surrogate
      std::u16string{0xDC00, 0xD800},             // a low before a high: no pair
  };
  for (const std::u16string& text : texts) EXPECT_TRUE(wtf8::toUtf16(wtf8::fromUtf16(text)) == text);
  EXPECT_EQ(wtf8::fromUtf16(std::u16string(1, 0xD800)), "\xED\xA0\x80");
  EXPECT_EQ(wtf8::fromUtf16(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Wtf8, OnlyTextForPeopleShowsReplacements) {
  EXPECT_EQ(wtf8::forPeople("fw-\xED\xA0\x80.hex"), "fw-\xEF\xBF\xBD.hex");
  EXPECT_EQ(wtf8::forPeople("a\xC4\x81\xF0\x9F\x98\x80"), "a\xC4\x81\xF0\x9F\x98\x80");
  EXPECT_EQ(wtf8::forPeople("\xFF"), "\xEF\xBF\xBD");
  EXPECT_TRUE(wtf8::toUtf16("\xC0\xAF") == std::u16string(2, 0xFFFD));  // overlong
}
