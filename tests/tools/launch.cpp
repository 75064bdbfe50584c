// Starts a program the way a Windows build tool does, for the end-to-end
// cases under Wine (which otherwise hands a program its full path as
// argument 0 and takes COMSPEC from its own registry):
//
//   launch.exe [--cmd] [--detached] [--kill-when=FILE] [--hold=HOW:FILE]
//              [--hand=FILE] [--unescape] [VAR=VALUE]... -- NAME [ARGS]...
//
// sets the variables (VAR= removes one), then runs NAME with ARGS by
// CreateProcessW with NAME as written (so argument 0 is NAME), or with --cmd
// through "cmd.exe /c". Ends with the program's exit status. --kill-when
// terminates the program once FILE exists (a tool saying it has started), as a
// build tool's timeout or stop button does. --hold keeps FILE open while the
// program runs, as another process would: HOW "write-shared" opens it for
// reading and writing sharing all access (an editor, a writer's delete-on-close
// temporary file), "delete-on-close" as a writer's temporary file that goes
// when it is closed, "read-only-shared" for reading sharing reading only;
// "read-only-attribute" sets its read-only attribute instead. --unescape turns
// each "\uXXXX" in FILE, NAME and ARGS into that UTF-16 unit, so that a name
// may hold what no UTF-8 text can (an unpaired surrogate). --hand creates
// FILE and hands the program an inheritable handle to it, as a caller passes
// a pipe or a log file on, its number in HANDED_HANDLE.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Quotes an argument the way the C runtime splits it again.
std::wstring quote(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
    } else {
      if (c == L'"') out.append(backslashes + 1, L'\\');
      backslashes = 0;
    }
    out += c;
  }
  out.append(backslashes, L'\\');
  return out + L"\"";
}

std::wstring unescaped(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, L"\\u") == 0 && i + 6 <= text.size()) {
      out += static_cast<wchar_t>(std::wcstoul(text.substr(i + 2, 4).c_str(), nullptr, 16));
      i += 5;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int i = 1;
  bool viaCmd = false;
  bool detached = false;
  std::wstring killWhen;
  HANDLE held = INVALID_HANDLE_VALUE;
  bool unescape = false;
  for (int k = 1; k < argc && std::wcscmp(argv[k], L"--") != 0; ++k)
    if (std::wcscmp(argv[k], L"--unescape") == 0) unescape = true;
  const auto text = [&](const wchar_t* arg) { return unescape ? unescaped(arg) : std::wstring(arg); };
  for (; i < argc && argv[i][0] == L'-' && argv[i][1] == L'-' && argv[i][2]; ++i) {
    if (std::wcscmp(argv[i], L"--cmd") == 0) viaCmd = true;
    if (std::wcscmp(argv[i], L"--detached") == 0) detached = true;
    if (std::wcsncmp(argv[i], L"--kill-when=", 12) == 0) killWhen = argv[i] + 12;
    if (std::wcsncmp(argv[i], L"--hand=", 7) == 0) {
      SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
      const HANDLE handed = CreateFileW(text(argv[i] + 7).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handed == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "launch: cannot create the handed file (error %lu)\n", GetLastError());
        return 2;
      }
      SetEnvironmentVariableW(
          L"HANDED_HANDLE", std::to_wstring(reinterpret_cast<uintptr_t>(handed)).c_str());
    }
    if (std::wcsncmp(argv[i], L"--hold=", 7) == 0) {
      const std::wstring how = text(argv[i] + 7);
      const std::wstring file = how.substr(how.find(L':') + 1);
      if (how.starts_with(L"write-shared:"))
        held = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      else if (how.starts_with(L"delete-on-close:"))
        held = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      else if (how.starts_with(L"read-only-shared:"))
        held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
      else if (how.starts_with(L"read-only-attribute:"))
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
      if (!how.starts_with(L"read-only-attribute:") && held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "launch: cannot hold the file (error %lu)\n", GetLastError());
        return 2;
      }
    }
  }
  for (; i < argc && std::wcscmp(argv[i], L"--") != 0; ++i) {
    std::wstring assignment = argv[i];
    size_t eq = assignment.find(L'=');
    if (eq == std::wstring::npos) continue;
    SetEnvironmentVariableW(assignment.substr(0, eq).c_str(),
                            eq + 1 < assignment.size() ? assignment.substr(eq + 1).c_str()
                                                       : nullptr);
  }
  if (++i >= argc) {
    std::fprintf(stderr, "launch: no program\n");
    return 2;
  }
  std::wstring commandLine = viaCmd ? L"cmd.exe /c " + text(argv[i]) : quote(text(argv[i]));
  for (++i; i < argc; ++i) commandLine += L" " + quote(text(argv[i]));

  // --detached: as IDEs and CI agents start a build step, without a
  // console and with its streams given as handles.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (detached) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                      detached ? DETACHED_PROCESS : 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "launch: cannot start (error %lu)\n", GetLastError());
    return 2;
  }
  const DWORD poll = killWhen.empty() ? INFINITE : 10;
  while (WaitForSingleObject(process.hProcess, poll) == WAIT_TIMEOUT) {
    if (GetFileAttributesW(killWhen.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  return static_cast<int>(status);
}
