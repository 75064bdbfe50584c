#include "spawn-posix.h"

#include <sched.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "kernel-signals-posix.h"

extern char** environ;

namespace {

// What the child reads and writes. The child runs on its own stack in the
// wrapper's memory while the wrapper waits (CLONE_VFORK), so it calls only
// the kernel: no C library function that keeps state, none that a
// sanitizer intercepts. Its errno is the wrapper's, unused meanwhile.
struct Request {
  const char* const* candidates;
  char* const* argv;
  const SpawnSignals* signals;
  pid_t group;  // -1: the wrapper's
  int error;    // set by the child when nothing started
  int passOn[2];  // signals the child sends itself before it runs the program
  int passOnCount;
};

alignas(16) char childStack[32 * 1024];

void setDefault(int sig) {
#ifdef FWTOOLS_KERNEL_SIGNALS
  setDefaultInKernel(sig);
#else
  // Where the kernel's layout is not known here: the C library's call,
  // which only passes the action on.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigaction(sig, &action, nullptr);
#endif
}

// A PATH search goes on past a file that is missing or may not be run
// (reported only if nothing else starts), and stops at any other failure.
bool searchGoesOn(int error) {
  return error == EACCES || error == ENOENT || error == ESTALE || error == ENOTDIR ||
         error == ENODEV || error == ETIMEDOUT;
}

int child(void* arg) {
  Request& request = *static_cast<Request*>(arg);
  const SpawnSignals& signals = *request.signals;
  // Every signal is blocked here: none can reach the wrapper's handlers
  // before their actions are the default again.
  for (int i = 0; i < signals.count; ++i) setDefault(signals.toDefault[i]);
  // Held until the mask below is set: then they act, before exec.
  for (int i = 0; i < request.passOnCount; ++i)
    syscall(SYS_kill, syscall(SYS_getpid), request.passOn[i]);
  if (request.group >= 0 && syscall(SYS_setpgid, 0, request.group) != 0) {
    request.error = errno;
    syscall(SYS_exit, 127);
  }
  setMaskInKernel(signals.mask);
  bool denied = false;
  int error = ENOENT;
  for (const char* const* path = request.candidates; *path; ++path) {
    syscall(SYS_execve, *path, request.argv, environ);
    error = errno;
    if (!searchGoesOn(error)) break;
    denied = denied || error == EACCES;
  }
  request.error = searchGoesOn(error) && denied ? EACCES : error;
  syscall(SYS_exit, 127);
  return 0;
}

}  // namespace

int spawnProgram(const char* const* candidates, char* const* argv, const SpawnSignals& signals,
                 std::optional<pid_t> group, pid_t& pid) {
  Request request{candidates, argv, &signals, group.value_or(-1), 0, {}, 0};
  // The child starts with every signal blocked; the wrapper's mask is
  // restored as soon as it has run the program or failed.
  sigset_t saved;
  blockEverySignalInKernel(&saved);
  // Pending now, such a signal came before the child existed: it never
  // reached it. (One that comes later reaches it by itself.)
  sigset_t pending;
  if (signals.passOnCount > 0 && sigpending(&pending) == 0)
    for (int i = 0; i < signals.passOnCount; ++i)
      if (sigismember(&pending, signals.passOn[i]))
        request.passOn[request.passOnCount++] = signals.passOn[i];
  const pid_t started = clone(child, childStack + sizeof childStack,
                              CLONE_VM | CLONE_VFORK | SIGCHLD, &request);
  const int cloneError = errno;
  setMaskInKernel(saved);
  if (started < 0) return cloneError;
  if (request.error != 0) {
    // Nothing runs: the child is reaped here, its error returned.
    while (waitpid(started, nullptr, 0) < 0 && errno == EINTR) {
    }
    return request.error;
  }
  pid = started;
  return 0;
}
