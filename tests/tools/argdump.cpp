// A stand-in tool for the wrapper tests: prints each argument in brackets,
// one per line, then ends with the status that an argument "--exit=N" asks
// for. An argument holding "--signal=N" anywhere raises that signal, so that
// it also works as a command interpreter that gets killed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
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
