#include "group-watch-posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

[[noreturn]] void watch(int readEnd) {
  setpgid(0, 0);  // the wrapper sets it too: whichever runs first
  // Signals relayed to the group are for the interpreter and the tool. They
  // were blocked since before the fork; ignoring them drops any pending.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) signal(sig, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null = ::open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);  // holds no caller's pipe open
  char byte;
  ssize_t n;
  while ((n = read(readEnd, &byte, 1)) < 0 && errno == EINTR) {
  }
  // The end of the stream without "done": the wrapper died. The group
  // bears the watch's number, whether it is still in it or not.
  if (n == 0) kill(-getpid(), SIGKILL);
  _exit(0);
}

}  // namespace

bool GroupWatch::start() {
  // A socket pair, so that "done" can be sent without SIGPIPE however the
  // watch ended.
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    ::close(ends[1]);
    watch(ends[0]);
  }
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
