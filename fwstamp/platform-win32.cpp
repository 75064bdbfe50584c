#include "platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>

namespace {

std::wstring wide(const char* utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring text(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), n);
  text.resize(static_cast<size_t>(n - 1));
  return text;
}

std::string utf8(const wchar_t* text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), n, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(n - 1));
  return bytes;
}

HANDLE openRegular(const std::wstring& name, DWORD access) {
  HANDLE h = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return h;
  // Devices (NUL, CON, COM1) and pipes are no firmware files.
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

}  // namespace

HexFile openHexFile(const char* name) {
  const std::wstring path = wide(name);
  if (path.empty()) return {};
  HexFile file;
  HANDLE h = openRegular(path, GENERIC_READ | GENERIC_WRITE);
  file.writable = h != INVALID_HANDLE_VALUE;
  // Only a file we may not write is worth a second try for reading.
  if (!file.writable && (GetLastError() == ERROR_ACCESS_DENIED ||
                         GetLastError() == ERROR_WRITE_PROTECT ||
                         GetLastError() == ERROR_SHARING_VIOLATION))
    h = openRegular(path, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) return {};
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h),
                           _O_BINARY | (file.writable ? 0 : _O_RDONLY));
  if (fd < 0) {
    CloseHandle(h);
    return {};
  }
  file.stream = _fdopen(fd, file.writable ? "rb+" : "rb");
  if (!file.stream) {
    _close(fd);
    return {};
  }
  return file;
}

bool seekFile(FILE* stream, unsigned long long pos) {
  return _fseeki64(stream, static_cast<long long>(pos), SEEK_SET) == 0;
}

void printName(const char* name) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  DWORD mode;
  if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode)) {
    // A console shows characters, whatever its code page.
    std::fflush(stdout);
    const std::wstring text = wide(name);
    DWORD written;
    WriteConsoleW(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::fputs(name, stdout);
}

Utf8Arguments::Utf8Arguments(int argc, wchar_t** argv) {
  for (int i = 0; i < argc; ++i) texts_.push_back(utf8(argv[i]));
  for (std::string& text : texts_) pointers_.push_back(text.data());
  pointers_.push_back(nullptr);
}
