// Wide text as UTF-8, for the Windows stand-ins' output: exactly what they
// received, an unpaired surrogate in its own three bytes (generalized
// UTF-8), so that a case sees it rather than U+FFFD.
#pragma once

#include <string>
#include <string_view>

#include "wtf8.h"

inline std::string utf8(const wchar_t* text) {
  const std::wstring_view view(text);
  return wtf8::fromUtf16(std::u16string(view.begin(), view.end()));
}
