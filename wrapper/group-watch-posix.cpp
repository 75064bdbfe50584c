#include "group-watch-posix.h"

#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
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
int watchEnd = -1;    // the watch's end of the socket pair
int wrapperEnd = -1;  // the wrapper's end, which the watch closes in its copy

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
  // No signal can interrupt the read. The end of the stream without "done":
  // the wrapper died. The group bears the watch's number.
  if (syscall(SYS_read, watchEnd, &byte, 1) == 0) syscall(SYS_kill, -syscall(SYS_getpid), SIGKILL);
  syscall(SYS_exit, 0);
  return 0;
}

}  // namespace

bool GroupWatch::start() {
  // A socket pair, so that "done" can be sent without SIGPIPE however the
  // watch ended.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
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
  done_ = ends[1];
  return true;
}

void GroupWatch::finish() {
  if (pid_ <= 0) return;
  const char done = 'd';
  while (send(done_, &done, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  ::close(done_);
  // Not left to a reaper: a build tool that is process 1 of its namespace
  // reaps nothing, and the watch would stay a zombie.
  while (waitpid(pid_, nullptr, static_cast<int>(__WCLONE)) < 0 && errno == EINTR) {
  }
  pid_ = 0;
}
