#include "interpreter.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "interpreter-plan.h"

extern char** environ;

namespace {

// The signals that end or interrupt a build step. While the interpreter
// runs, the wrapper passes them on instead of dying before its tool.
constexpr int kForwarded[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile sig_atomic_t childPid = 0;     // 0 until the interpreter started
volatile sig_atomic_t childGroup = 0;   // 1: it leads a process group of its own
volatile sig_atomic_t pendingSignal = 0;

void forward(int sig) {
  const pid_t pid = childPid;
  if (pid <= 0) {
    pendingSignal = sig;
  } else if (childGroup) {
    kill(-pid, sig);  // the interpreter and the tool it started
  } else if (sig == SIGTERM || sig == SIGHUP) {
    kill(pid, sig);
  }
  // In the terminal's process group, SIGINT and SIGQUIT from the keyboard
  // reached the tool already: the wrapper ignores them, as system() does.
}

// With a terminal whose foreground the wrapper is, the interpreter stays in
// the wrapper's process group, so that keys typed there reach the tool and
// the build tool alike. Otherwise (build tools, IDEs, CI) it gets a group of
// its own, so that a signal sent to the wrapper alone reaches the tool too.
bool inTerminalForeground() {
  for (int fd = 0; fd <= 2; ++fd) {
    const pid_t foreground = tcgetpgrp(fd);
    if (foreground != -1) return foreground == getpgrp();
  }
  return false;
}

class SignalScope {
 public:
  SignalScope() {
    // Inherited as ignored, SIGCHLD would make waitpid fail.
    signal(SIGCHLD, SIG_DFL);
    sigemptyset(&toDefault_);
    sigaddset(&toDefault_, SIGCHLD);
    sigemptyset(&blocked_);
    struct sigaction action {};
    action.sa_handler = forward;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kForwarded); ++i) {
      sigaction(kForwarded[i], nullptr, &saved_[i]);
      // A signal inherited as ignored (nohup, a background job) stays so.
      if (saved_[i].sa_handler == SIG_IGN) continue;
      sigaction(kForwarded[i], &action, nullptr);
      sigaddset(&toDefault_, kForwarded[i]);
      sigaddset(&blocked_, kForwarded[i]);
    }
    // Held back until the interpreter's process id is known.
    sigprocmask(SIG_BLOCK, &blocked_, &savedMask_);
  }
  ~SignalScope() {
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    for (size_t i = 0; i < std::size(kForwarded); ++i)
      sigaction(kForwarded[i], &saved_[i], nullptr);
  }
  void started(pid_t pid, bool ownGroup) {
    childGroup = ownGroup;
    childPid = pid;
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    if (pendingSignal) forward(pendingSignal);
  }
  const sigset_t& toDefault() const { return toDefault_; }
  const sigset_t& savedMask() const { return savedMask_; }

 private:
  struct sigaction saved_[std::size(kForwarded)];
  sigset_t toDefault_;
  sigset_t blocked_;
  sigset_t savedMask_;
};

// 0 when started, else the error number.
int spawn(const PosixCall& call, const SignalScope& signals, bool ownGroup,
          pid_t& pid) {
  // posix_spawn takes non-const argument strings it never changes.
  char* argv[] = {const_cast<char*>(call.program.c_str()),
                  const_cast<char*>(call.arguments[0].c_str()),
                  const_cast<char*>(call.arguments[1].c_str()), nullptr};
  posix_spawnattr_t attributes;
  if (int error = posix_spawnattr_init(&attributes)) return error;
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (ownGroup) flags |= POSIX_SPAWN_SETPGROUP;
  posix_spawnattr_setflags(&attributes, flags);
  posix_spawnattr_setsigdefault(&attributes, &signals.toDefault());
  posix_spawnattr_setsigmask(&attributes, &signals.savedMask());
  posix_spawnattr_setpgroup(&attributes, 0);
  const int error =
      call.searchPath
          ? posix_spawnp(&pid, call.program.c_str(), nullptr, &attributes, argv, environ)
          : posix_spawn(&pid, call.program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

// 0 when the interpreter was waited for, else the error number.
int waitFor(pid_t pid, int& status) {
  int waitStatus = 0;
  while (waitpid(pid, &waitStatus, 0) < 0)
    if (errno != EINTR) return errno;
  status = WIFSIGNALED(waitStatus) ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
  return 0;
}

}  // namespace

RunResult runThroughInterpreter(const Command& command) {
  const auto calls = posixPlan(command, std::getenv("COMSPEC"));
  SignalScope signals;
  const bool ownGroup = !inTerminalForeground();
  int error = 0;
  for (const PosixCall& call : calls) {
    pid_t pid;
    error = spawn(call, signals, ownGroup, pid);
    if (error != 0) continue;
    signals.started(pid, ownGroup);
    int status = 0;
    error = waitFor(pid, status);
    if (error != 0) return {RunResult::Kind::CannotWait, -1, {}, static_cast<unsigned long>(error)};
    return {RunResult::Kind::Finished, status, {}, 0};
  }
  return {RunResult::Kind::CannotRun, -1, {}, static_cast<unsigned long>(error)};
}
