// A stand-in tool for the wrapper tests: prints each argument in brackets,
// one per line, then ends with the status that an argument "--exit=N" asks
// for. An argument holding "--signal=N" anywhere raises that signal, so that
// it also works as a command interpreter that gets killed. Started as an
// interpreter ("/c" first), it prints the command line after "/c" as the
// interpreter sees it: on Windows the raw text, not the C runtime's split.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  if (argc > 1 && std::strcmp(argv[1], "/c") == 0) {
    const char* raw = std::strstr(GetCommandLineA(), " /c ");
    std::printf("[/c]\n[%s]\n", raw ? raw + 4 : "");
    return 0;
  }
#endif
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::printf("[%s]\n", argv[i]);
    if (std::strncmp(argv[i], "--exit=", 7) == 0) status = std::atoi(argv[i] + 7);
    if (const char* sig = std::strstr(argv[i], "--signal=")) {
      std::fflush(stdout);
      std::raise(std::atoi(sig + 9));
    }
  }
  return status;
}
