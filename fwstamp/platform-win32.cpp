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
