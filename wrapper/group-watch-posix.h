// The process that ends the tool's process group when the wrapper dies
// without saying that it is done (SIGKILL, to the wrapper or to its
// caller's whole group).
#pragma once

#include <sys/types.h>

class GroupWatch {
 public:
  // Forks the watch, which leads a new process group that the interpreter
  // then joins: the group is watched from before anything runs in it.
  // Signals to be relayed must be blocked by the caller. False when no
  // watch could be started.
  bool start();
  // The group the interpreter joins; 0 without a watch.
  pid_t group() const { return pid_; }
  // The watch leaves the group for the caller's, so that the wrapper can
  // wait for the processes left in it; it still watches from there.
  void leaveGroup();
  // Done: the watch ends without touching the group. The wrapper does not
  // wait for it.
  void finish();

 private:
  pid_t pid_ = 0;
  int done_ = -1;
};
