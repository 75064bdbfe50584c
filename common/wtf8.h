// UTF-16 text and its UTF-8 form, both ways without loss: unpaired
// surrogates, legal in Windows names and command lines, keep their own
// three-byte form (generalized UTF-8) instead of becoming U+FFFD, so that a
// name opens exactly the file named. Only text for a person is made valid
// UTF-8, with U+FFFD for them.
#pragma once

#include <string>
#include <string_view>

namespace wtf8 {

inline void append(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

inline std::string fromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    append(c, out);  // an unpaired surrogate in its own three bytes
  }
  return out;
}

// The code point at `i` and its length in bytes; U+FFFD and 1 for a byte
// that starts nothing. Surrogates (ED A0-BF xx) are taken as they are.
inline char32_t decode(std::string_view s, size_t i, size_t& length) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = b(i);
  length = 1;
  if (c < 0x80) return c;
  size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0xFFFD;
  char32_t value = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0xFFFD;
    value = value << 6 | (b(i + k) & 0x3F);
  }
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < least[n] || value > 0x10FFFF) return 0xFFFD;
  length = n;
  return value;
}

// Calls `f` with each code point of the text, as decode reads them.
template <typename F>
void forEachCodePoint(std::string_view text, F f) {
  for (size_t i = 0, n = 0; i < text.size(); i += n) f(decode(text, i, n));
}

inline std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](char32_t c) {
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  });
  return out;
}

// For a person: every surrogate's form, and every byte that starts nothing,
// as U+FFFD.
inline std::string forPeople(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  forEachCodePoint(text,
                   [&](char32_t c) { append(c >= 0xD800 && c < 0xE000 ? 0xFFFD : c, out); });
  return out;
}

}  // namespace wtf8
