#include "group-watch-posix.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "kernel-signals-posix.h"

namespace {

// The watch shares the wrapper's memory (a copy of it cost each wrapper start
// more than half a process start): it runs on a stack of its own, but with
// the wrapper's heap, thread-local storage and errno. Its contract, which
// every change to `watch` must keep:
// - It calls only system calls that keep no state in the process's memory:
//   no malloc or new, no stdio, no assert, no locale, nothing of the C
//   library that takes a lock or fills a buffer; the wrapper may be inside
//   any of them when the watch runs, and the watch would corrupt them.
// - While the wrapper lives, it makes only calls that cannot fail with the
//   arguments it gives them, since a failure writes the errno the wrapper
//   reads. The one call that can fail, kill, is made when the wrapper is gone.
// - It reads what it needs from the statics below, written before the clone
//   and never again while it runs; the wrapper's stack may be gone by then.
alignas(16) char watchStack[16 * 1024];
int watchEnd = -1;    // the pipe's reading end, the watch's
int wrapperEnd = -1;  // the writing end, the wrapper's; the watch closes its copy

int watch(void*) {
  syscall(SYS_close, wrapperEnd);  // the wrapper's end is the wrapper's alone
  // Whatever is sent to the tool's group (a build tool's USR1, a relayed
  // TERM) must not end the watch while the wrapper lives.
  blockEverySignalInKernel();
  syscall(SYS_setpgid, 0, 0);  // the wrapper sets it too: whichever runs first
  // Holds no caller's pipe open (the wrapper made sure all three are open);
  // the watch prints nothing.
  for (int fd = 0; fd <= 2; ++fd) syscall(SYS_close, fd);
  char byte;
  // No signal can interrupt the read, and nothing is ever written: its end
  // means the wrapper died (when done, the wrapper kills the watch first).
  // The group bears the watch's number.
  if (syscall(SYS_read, watchEnd, &byte, 1) == 0) syscall(SYS_kill, -syscall(SYS_getpid), SIGKILL);
  syscall(SYS_exit, 0);
  return 0;
}

}  // namespace

bool GroupWatch::start() {
  // A pipe whose writing end only the wrapper holds: it closes when the
  // wrapper dies, however it dies.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  watchEnd = ends[0];
  wrapperEnd = ends[1];
  // CLONE_VM: the watch's own file table, signal actions and process, but
  // the wrapper's memory. No exit signal: a "clone" child, which the
  // wrapper's waits for its other children pass over (group-watch-posix.h).
  const pid_t pid = clone(watch, watchStack + sizeof watchStack, CLONE_VM, nullptr);
  ::close(ends[0]);
  if (pid < 0) {
    ::close(ends[1]);
    return false;
  }
  // Set here too, so that the group exists before the interpreter joins it.
  setpgid(pid, pid);
  pid_ = pid;
  writingEnd_ = ends[1];
  return true;
}

void GroupWatch::finish() {
  if (pid_ <= 0) return;
  // Ended, not asked to leave: SIGKILL ends a stopped watch too (a SIGSTOP
  // cannot be blocked, and a group stop reaches it), so the wrapper's end
  // never waits on the watch running. Killed before the pipe's writing end
  // closes, it never touches the group.
  kill(pid_, SIGKILL);
  // Not left to a reaper: a build tool that is process 1 of its namespace
  // reaps nothing, and the watch would stay a zombie.
  while (waitpid(pid_, nullptr, static_cast<int>(__WCLONE)) < 0 && errno == EINTR) {
  }
  ::close(writingEnd_);
  pid_ = 0;
}
