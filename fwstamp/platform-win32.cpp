#include "platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string>
#include <string_view>

#include "text.h"

namespace {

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

bool identityOf(HANDLE h, FileIdentity& id) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return false;
  id.device = info.dwVolumeSerialNumber;
  id.file = static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  id.size = static_cast<unsigned long long>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
  id.modified = static_cast<long long>(static_cast<unsigned long long>(
                                           info.ftLastWriteTime.dwHighDateTime)
                                           << 32 |
                                       info.ftLastWriteTime.dwLowDateTime);
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) return false;
  id.changed = basic.ChangeTime.QuadPart;
#ifdef FWSTAMP_REWRITTEN_AFTER_LOAD
  // A test build can stand for a FAT volume, which keeps no change time.
  if (_wgetenv(L"FWSTAMP_TEST_FAT")) id.changed = 0;
#endif
  return true;
}

#ifdef FWSTAMP_REWRITTEN_AFTER_LOAD
// A test build: another writer rewrites the file's first byte in place after
// the load (':' becomes ';', the same size), or with FWSTAMP_TEST_APPEND set
// appends a line, and puts its times back, as SetFileTime lets it.
void rewriteKeepingTheTimes(const std::wstring& path) {
  Sleep(50);  // past the file system clock's tick since the file was made
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  FILETIME created, accessed, written;
  char first;
  DWORD n;
  const bool append = _wgetenv(L"FWSTAMP_TEST_APPEND") != nullptr;
  if (!GetFileTime(h, &created, &accessed, &written)) {
    CloseHandle(h);
    return;
  }
  const bool wrote =
      append ? SetFilePointer(h, 0, nullptr, FILE_END) != INVALID_SET_FILE_POINTER &&
                   WriteFile(h, ":00000001FF\r\n", 13, &n, nullptr)
             : ReadFile(h, &first, 1, &n, nullptr) && n == 1 &&
                   SetFilePointer(h, 0, nullptr, FILE_BEGIN) == 0 &&
                   WriteFile(h, ";", 1, &n, nullptr);
  if (wrote) SetFileTime(h, &created, &accessed, &written);
  CloseHandle(h);
}
#endif

FILE* streamOf(HANDLE h, bool update) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY | (update ? 0 : _O_RDONLY));
  if (fd < 0) {
    CloseHandle(h);
    return nullptr;
  }
  FILE* stream = _fdopen(fd, update ? "rb+" : "rb");
  if (!stream) _close(fd);
  return stream;
}

}  // namespace

bool refusedForPermission(unsigned long error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_SHARING_VIOLATION;
}

HexFile openHexFile(const char* name) {
  const std::wstring path = wideFromUtf8(name);
  HexFile failed;
  if (path.empty()) {
    failed.error = ERROR_FILE_NOT_FOUND;
    return failed;
  }
  HANDLE h = openRegular(path, GENERIC_READ);
  if (h == INVALID_HANDLE_VALUE) {
    failed.error = GetLastError();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A device, a pipe or a folder (which CreateFileW refuses as "Access is
    // denied").
    failed.notRegular = failed.error == ERROR_INVALID_NAME ||
                        (attributes != INVALID_FILE_ATTRIBUTES &&
                         (attributes & FILE_ATTRIBUTE_DIRECTORY));
    return failed;
  }
  HexFile file;
  if (!identityOf(h, file.identity)) {
    failed.error = GetLastError();
    CloseHandle(h);
    return failed;
  }
  file.stream = streamOf(h, false);
  return file;
}

bool mayWrite(const char* name) {
  const DWORD attributes = GetFileAttributesW(wideFromUtf8(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return true;
  SetLastError(ERROR_ACCESS_DENIED);  // the read-only attribute
  return false;
}

UpdateFile openForUpdate(const char* name) {
#ifdef FWSTAMP_REWRITTEN_AFTER_LOAD
  rewriteKeepingTheTimes(wideFromUtf8(name));
#endif
  HANDLE h = openRegular(wideFromUtf8(name), GENERIC_READ | GENERIC_WRITE);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return UpdateFile::notOpened(refusedForPermission(error) ? UpdateFile::Status::NotWritable
                                                             : UpdateFile::Status::Gone,
                                 error);
  }
  FileIdentity now;
  if (!identityOf(h, now)) {
    const DWORD error = GetLastError();
    CloseHandle(h);
    return UpdateFile::notOpened(UpdateFile::Status::Gone, error);
  }
  FILE* stream = streamOf(h, true);
  if (!stream) return UpdateFile::notOpened(UpdateFile::Status::Gone, GetLastError());
  return {UpdateFile::Status::Ok, stream, now};
}

std::optional<FileIdentity> currentIdentity(FILE* stream) {
  const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  FileIdentity id;
  if (h == INVALID_HANDLE_VALUE || !identityOf(h, id)) return std::nullopt;
  return id;
}

bool seekFile(FILE* stream, unsigned long long pos) {
  return _fseeki64(stream, static_cast<long long>(pos), SEEK_SET) == 0;
}

// Windows has no call that makes committed pages present without touching
// them: they come as they are written.
void prefaultForWriting(void*, size_t) {}
