#include "interpreter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quoting.h"

extern char** environ;

namespace {

// 0 when started, else the error number.
int spawn(const char* path, bool searchPath, const char* a1, const char* a2,
          pid_t& pid) {
  // posix_spawn takes non-const argument strings it never changes.
  char* argv[] = {const_cast<char*>(path), const_cast<char*>(a1),
                  const_cast<char*>(a2), nullptr};
  return searchPath ? posix_spawnp(&pid, path, nullptr, nullptr, argv, environ)
                    : posix_spawn(&pid, path, nullptr, nullptr, argv, environ);
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      std::fprintf(stderr, "Cannot wait for the command interpreter: %s\n",
                   std::strerror(errno));
      return -1;
    }
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace

int runThroughInterpreter(const std::string& toolCommand,
                          const std::string& commandLine) {
  pid_t pid;
  const char* comspec = std::getenv("COMSPEC");
  if (comspec && *comspec) {
    const std::string line = cmdCommandLine(toolCommand, commandLine);
    if (spawn(comspec, true, "/c", line.c_str(), pid) == 0) return waitFor(pid);
  }
  const std::string line = shellCommandLine(toolCommand, commandLine);
  int error = spawn("/bin/sh", false, "-c", line.c_str(), pid);
  if (error == 0) return waitFor(pid);
  std::fprintf(stderr, "Cannot run the command interpreter: %s\n",
               std::strerror(error));
  return -1;
}
