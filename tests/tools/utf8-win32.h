// Wide text as UTF-8, for the Windows stand-ins' output.
#pragma once

#include <windows.h>

#include <string>

inline std::string utf8(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), n, nullptr, nullptr);
  bytes.resize(bytes.size() - 1);
  return bytes;
}
