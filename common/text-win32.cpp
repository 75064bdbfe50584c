/*
 * Windows side of text.h: system messages fetched as wide text and made UTF-8, console output
 * written as wide characters, other output made valid UTF-8, and wide arguments converted through
 * wtf8 so unpaired surrogates survive.
 */
#include "text.h"

#include <io.h>
#include <windows.h>

#include "wtf8.h"

std::string systemErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, static_cast<DWORD>(error), 0,
                                 reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // With no system text (n is 0), the number itself is shown, e.g. "error 5".
  std::string result = n ? utf8FromWide(std::wstring(text, n)) : "error " + std::to_string(error);
  LocalFree(text);
  // Without the line end and the last full stop (an ideographic one too).
  for (;;) {
    // Trimming repeats until no end character is left: "Access is denied.\r\n" loses \n, \r and
    // then the full stop.
    if (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                            result.back() == ' ' || result.back() == '.'))
      result.pop_back();
    else if (result.ends_with("\xE3\x80\x82"))
      result.resize(result.size() - 3);
    else
      return result;
  }
}

unsigned long lastSystemError() { return GetLastError(); }

// The C runtime never hands the standard descriptors to a file it opens.
void openStandardStreams() {}

void writeText(FILE* stream, std::string_view utf8) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  // GetConsoleMode fails on files and pipes, which then take the fputs path.
  if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode)) {
    // A console shows characters, whatever its code page.
    std::fflush(stream);
    std::wstring wide;
    for (wchar_t c : wideFromUtf8(utf8)) {
      // A CR before each LF gives the console CR LF line ends.
      if (c == L'\n') wide += L'\r';
      wide += c;
    }
    DWORD written;
    WriteConsoleW(h, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::fputs(wtf8::forPeople(utf8).c_str(), stream);
}

std::wstring wideFromUtf8(std::string_view utf8) {
  const std::u16string units = wtf8::toUtf16(utf8);
  return std::wstring(units.begin(), units.end());
}

std::string utf8FromWide(std::wstring_view wide) {
  return wtf8::fromUtf16(std::u16string(wide.begin(), wide.end()));
}

Utf8Arguments::Utf8Arguments(int argc, wchar_t** argv) {
  for (int i = 0; i < argc; ++i) texts_.push_back(utf8FromWide(argv[i]));
  // Pointers are taken only once texts_ stops growing, since a reallocation could move the
  // strings' characters.
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}
