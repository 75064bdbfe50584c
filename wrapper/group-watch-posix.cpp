#include "group-watch-posix.h"

#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <initializer_list>

namespace {

// The watch shares the wrapper's memory (a copy of it cost each wrapper start
// more than half a process start), so it runs on a stack of its own and,
// while the wrapper runs, calls nothing that could fail and set errno, which
// it shares too; only its kill can, when the wrapper is gone.
alignas(16) char watchStack[16 * 1024];

int watch(void* ends) {
  // Both ends of the socket pair, in one number: the wrapper's stack may be
  // gone by the time the watch runs.
  const auto both = reinterpret_cast<intptr_t>(ends);
  const int readEnd = static_cast<int>(both & 0xFFFF);
  ::close(static_cast<int>(both >> 16));  // the wrapper's end is the wrapper's alone
  setpgid(0, 0);  // the wrapper sets it too: whichever runs first
  // Signals relayed to the group are for the interpreter and the tool. They
  // were blocked since before the clone; ignoring them drops any pending.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(sig, &ignore, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Holds no caller's pipe open; the watch prints nothing.
  for (int fd = 0; fd <= 2; ++fd) ::close(fd);
  char byte;
  // No handler is left to interrupt the read. The end of the stream
  // without "done": the wrapper died. The group bears the watch's number,
  // whether it is still in it or not.
  if (read(readEnd, &byte, 1) == 0) kill(-getpid(), SIGKILL);
  _exit(0);
}

}  // namespace

bool GroupWatch::start() {
  // A socket pair, so that "done" can be sent without SIGPIPE however the
  // watch ended.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  if (ends[0] > 0xFFFF || ends[1] > 0xFFFF) {
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
  }
  void* both = reinterpret_cast<void*>(static_cast<intptr_t>(ends[1]) << 16 | ends[0]);
  // CLONE_VM: the watch's own file table, signal actions and process, but
  // the wrapper's memory; waited for as a child (SIGCHLD).
  const pid_t pid = clone(watch, watchStack + sizeof watchStack, CLONE_VM | SIGCHLD, both);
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

void GroupWatch::leaveGroup() {
  if (pid_ > 0) setpgid(pid_, getpgrp());
}

void GroupWatch::finish() {
  if (pid_ <= 0) return;
  const char done = 'd';
  while (send(done_, &done, 1, MSG_NOSIGNAL) < 0 && errno == EINTR) {
  }
  ::close(done_);
  pid_ = 0;
}
