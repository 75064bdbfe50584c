#include "interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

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
volatile sig_atomic_t forwardedToGroup = 0;  // a signal went to the whole group

void forward(int sig) {
  const pid_t pid = childPid;
  if (pid <= 0) {
    pendingSignal = sig;
  } else if (childGroup) {
    forwardedToGroup = 1;
    kill(-pid, sig);  // the interpreter and the tool it started
  } else if (sig == SIGTERM || sig == SIGHUP) {
    kill(pid, sig);
  }
  // In the terminal's process group, SIGINT and SIGQUIT from the keyboard
  // reached the tool already: the wrapper ignores them, as system() does.
}

// With a terminal whose foreground the wrapper is, the interpreter stays in
// the wrapper's process group, so that keys typed there, the terminal's job
// control (Ctrl-Z, fg) and reads of the terminal reach the tool and the
// build tool alike. Judged by the controlling terminal, not by where the
// standard streams go (make >log 2>&1 </dev/null at a terminal). Otherwise
// (build tools, IDEs, CI) it gets a group of its own, so that a signal sent
// to the wrapper alone reaches the tool too.
bool inTerminalForeground() {
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  const pid_t foreground = tcgetpgrp(tty);
  ::close(tty);
  return foreground != -1 && foreground == getpgrp();
}

// Keeps the interpreter's own process group from outliving the wrapper: a
// process of its own, outside both groups, that ends the group with SIGKILL
// when the wrapper ends without saying that it is done (killed by a signal
// it cannot catch, such as SIGKILL to the caller's whole group).
class GroupWatch {
 public:
  void start(pid_t group) {
    // A socket pair, so that "done" can be sent without SIGPIPE however
    // the watch ended.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) watch(ends[0], ends[1], group);  // never returns
    ::close(ends[0]);
    if (pid < 0) {
      ::close(ends[1]);
      return;
    }
    pid_ = pid;
    done_ = ends[1];
  }
  // The wrapper lives on until the group has ended: the watch ends too.
  void finish() {
    if (pid_ <= 0) return;
    const char done = 'd';
    while (send(done_, &done, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
    ::close(done_);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
  }

 private:
  [[noreturn]] static void watch(int readEnd, int writeEnd, pid_t group) {
    ::close(writeEnd);
    setpgid(0, 0);  // out of the caller's group and the tool's
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);  // holds no caller's pipe open
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char byte;
    ssize_t n;
    while ((n = read(readEnd, &byte, 1)) < 0 && errno == EINTR) {
    }
    if (n == 0) kill(-group, SIGKILL);
    _exit(0);
  }

  pid_t pid_ = 0;
  int done_ = -1;
};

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
int waitFor(pid_t pid, int& waitStatus) {
  while (waitpid(pid, &waitStatus, 0) < 0)
    if (errno != EINTR) return errno;
  return 0;
}

// After a signal to the whole group, the tool may still be cleaning up when
// the interpreter has ended: the build step ends only after it. The tool,
// orphaned, is the wrapper's child (a child subreaper), so it can be waited
// for where the platform allows that; elsewhere there is nothing to wait on.
void waitForTheRestOf(pid_t group) {
  while (waitpid(-group, nullptr, 0) > 0 || errno == EINTR) {
  }
}

}  // namespace

RunResult runThroughInterpreter(const Command& command) {
  const auto calls = posixPlan(command, std::getenv("COMSPEC"));
#ifdef __linux__
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
  SignalScope signals;
  const bool ownGroup = !inTerminalForeground();
  int error = 0;
  for (const PosixCall& call : calls) {
    pid_t pid;
    error = spawn(call, signals, ownGroup, pid);
    if (error != 0) continue;
    GroupWatch watch;
    if (ownGroup) watch.start(pid);
    signals.started(pid, ownGroup);
    int waitStatus = 0;
    error = waitFor(pid, waitStatus);
    if (error == 0 && ownGroup && forwardedToGroup) waitForTheRestOf(pid);
    watch.finish();
    if (error != 0) return {RunResult::Kind::CannotWait, -1, {}, static_cast<unsigned long>(error)};
    if (WIFSIGNALED(waitStatus)) {
      const int sig = WTERMSIG(waitStatus);
      return {RunResult::Kind::Finished, 128 + sig, {}, 0, sig};
    }
    return {RunResult::Kind::Finished, WEXITSTATUS(waitStatus), {}, 0};
  }
  return {RunResult::Kind::CannotRun, -1, {}, static_cast<unsigned long>(error)};
}
