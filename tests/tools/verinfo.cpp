// Prints the version resource of each file named, as Windows' file
// properties show it, for the package test:
//   FILE: fixed FILEVERSION PRODUCTVERSION
//   FILE: Name=Value   (one line per string of the 0409/04B0 table)
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "utf8-win32.h"

namespace {

std::string version(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
         std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string name = utf8(argv[i]);
    DWORD ignored = 0;
    // A size of zero means the file has no version resource or could not be read.
    const DWORD size = GetFileVersionInfoSizeW(argv[i], &ignored);
    // The buffer keeps at least one byte so that data() stays valid when size is zero; that case
    // is reported just below.
    std::vector<char> data(size ? size : 1);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // "\\" asks for the root block, the fixed VS_FIXEDFILEINFO. Any failure prints one line, makes
    // the status 1 and goes on to the next file.
    if (!size || !GetFileVersionInfoW(argv[i], 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
      std::printf("%s: no version information\n", name.c_str());
      status = 1;
      continue;
    }
    std::printf("%s: fixed %s %s\n", name.c_str(),
                version(fixed->dwFileVersionMS, fixed->dwFileVersionLS).c_str(),
                version(fixed->dwProductVersionMS, fixed->dwProductVersionLS).c_str());
    for (const wchar_t* key : {L"CompanyName", L"FileDescription", L"FileVersion",
                               L"InternalName", L"OriginalFilename", L"ProductName",
                               L"ProductVersion"}) {
      wchar_t* value = nullptr;
      // Only the 040904B0 string table is read. A key that table lacks prints no line.
      const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
      if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        std::printf("%s: %s=%s\n", name.c_str(), utf8(key).c_str(), utf8(value).c_str());
    }
  }
  // 1 if any file had no version information, otherwise 0.
  return status;
}
