#include "utf8.h"

#include "wtf8.h"

namespace {

// The length of the well-formed sequence at `i`, or 0: what the lossless
// decoder reads, less a surrogate's form and a byte that starts nothing.
size_t sequenceLength(std::string_view s, size_t i) {
  size_t n;
  const char32_t c = wtf8::decode(s, i, n);
  const bool startsNothing = n == 1 && static_cast<unsigned char>(s[i]) >= 0x80;
  return startsNothing || (c >= 0xD800 && c < 0xE000) ? 0 : n;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = sequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string withInvalidUtf8Replaced(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = sequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}
