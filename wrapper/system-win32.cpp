/*
 * Supplies the Windows side of the platform calls: a whole file read by handle, response-file
 * bytes turned into UTF-8, and program names with .exe. Bytes already valid UTF-8 pass unchanged;
 * others are decoded from the system locale's legacy code page.
 */
#include "system.h"

#include <io.h>
#include <windows.h>

#include <new>

#include "text.h"
#include "utf8.h"

namespace {

std::wstring decode(UINT codePage, DWORD flags, const std::string& bytes) {
  if (bytes.empty()) return {};
  // Two calls: the first, with no buffer, returns the wide length needed and the second fills it;
  // a failed sizing gives empty text.
  int n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                              nullptr, 0);
  if (n <= 0) return {};
  std::wstring text(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                      text.data(), n);
  return text;
}

// Under a UTF-8 manifest GetACP() says 65001; the code page that older
// tools wrote in is the system locale's.
UINT legacyCodePage() {
  DWORD codePage = 0;
  // With LOCALE_RETURN_NUMBER the answer is a DWORD written into the buffer, whose size is counted
  // in WCHARs (4 / 2 = 2); a failure or 0 falls back to CP_ACP.
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                     reinterpret_cast<LPWSTR>(&codePage),
                     sizeof codePage / sizeof(WCHAR)) == 0 ||
      codePage == 0)
    return CP_ACP;
  return codePage;
}

class FileHandle {
 public:
  explicit FileHandle(HANDLE h) : h_(h) {}
  ~FileHandle() { CloseHandle(h_); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

 private:
  HANDLE h_;
};

}  // namespace

std::optional<std::string> readWholeFile(const std::string& name) {
  HANDLE file = CreateFileW(wideFromUtf8(name).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
    return std::nullopt;
  }
  const FileHandle closer(file);
  std::string bytes;
  LARGE_INTEGER size;
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
    bytes.reserve(static_cast<size_t>(size.QuadPart));
  char buf[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buf, sizeof buf, &n, nullptr)) {
      if (GetLastError() == ERROR_NOT_ENOUGH_MEMORY) throw std::bad_alloc();
      return std::nullopt;
    }
    // A successful ReadFile of 0 bytes marks end of file on this synchronous handle.
    if (n == 0) return bytes;
    bytes.append(buf, n);
  }
}

std::string unmarkedTextToUtf8(std::string bytes) {
  if (isValidUtf8(bytes)) return bytes;
  return utf8FromWide(decode(legacyCodePage(), 0, bytes));
}

ExeSuffix programSuffix() { return ExeSuffix::Windows; }

// A Windows process ends with a status, never by a signal.
void endBySignal(int) {}
