// A stand-in tool for the wrapper tests: prints each argument in brackets,
// one per line, then ends with the status that an argument "--exit=N" asks
// for. An argument holding "--signal=N" anywhere raises that signal, so that
// it also works as a command interpreter that gets killed. "--sleep=MS"
// waits, "--breakaway" (Windows) starts a copy of itself outside its job
// (CREATE_BREAKAWAY_FROM_JOB) and prints whether it could, "--stderr=TEXT"
// writes TEXT and a line end to standard error, "--write-handed=TEXT"
// (Windows) writes TEXT through the inherited handle whose number
// HANDED_HANDLE holds,
// "--touch=FILE" writes FILE: a tool that is still at work when its
// wrapper is killed leaves no FILE behind if it was ended too. Started as an
// interpreter ("/c" first), it prints the command line after "/c" as the
// interpreter sees it: on Windows the raw wide text (GetCommandLineW), not
// the C runtime's split. On Windows every text is printed as UTF-8, exactly
// what the tool received.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "utf8-win32.h"
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

int dump(const std::vector<std::string>& args) {
  int status = 0;
  for (const std::string& arg : args) {
    std::printf("[%s]\n", arg.c_str());
    std::fflush(stdout);
    if (arg.starts_with("--exit=")) status = std::atoi(arg.c_str() + 7);
    if (arg.starts_with("--sleep="))
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(arg.c_str() + 8)));
    if (arg.starts_with("--stderr=")) std::fprintf(stderr, "%s\n", arg.c_str() + 9);
#ifdef _WIN32
    if (arg.starts_with("--write-handed=")) {
      const char* number = std::getenv("HANDED_HANDLE");
      const auto h = reinterpret_cast<HANDLE>(std::strtoull(number ? number : "0", nullptr, 10));
      DWORD n = 0;
      const std::string text = arg.substr(15);
      if (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr))
        std::printf("[no handed handle: error %lu]\n", GetLastError());
    }
    if (arg == "--breakaway") {
      wchar_t self[MAX_PATH];
      GetModuleFileNameW(nullptr, self, MAX_PATH);
      std::wstring line = L"argdump --exit=0";
      STARTUPINFOW startup{};
      startup.cb = sizeof startup;
      PROCESS_INFORMATION child{};
      if (CreateProcessW(self, line.data(), nullptr, nullptr, FALSE,
                         CREATE_BREAKAWAY_FROM_JOB | CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                         &child)) {
        WaitForSingleObject(child.hProcess, INFINITE);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);
        std::printf("[broke away]\n");
      } else {
        std::printf("[no breakaway: error %lu]\n", GetLastError());
      }
    }
#endif
    if (arg.starts_with("--touch=")) {
      if (FILE* f = std::fopen(arg.c_str() + 8, "w")) std::fclose(f);
    }
    const size_t sig = arg.find("--signal=");
    if (sig != std::string::npos) {
      std::fflush(stdout);
#ifdef _WIN32
      std::raise(std::atoi(arg.c_str() + sig + 9));
#else
      kill(getpid(), std::atoi(arg.c_str() + sig + 9));  // raise refuses the C library's own
#endif
    }
  }
  return status;
}

}  // namespace

#ifdef _WIN32

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wcscmp(argv[1], L"/c") == 0) {
    const wchar_t* raw = std::wcsstr(GetCommandLineW(), L" /c ");
    std::printf("[/c]\n[%s]\n", raw ? utf8(raw + 4).c_str() : "");
    return 0;
  }
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(utf8(argv[i]));
  return dump(args);
}
#else
int main(int argc, char** argv) { return dump({argv + 1, argv + argc}); }
#endif
