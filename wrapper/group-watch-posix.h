// The process that ends the tool's process group when the wrapper dies
// without saying that it is done (SIGKILL, to the wrapper or to its
// caller's whole group).
#pragma once

#include <sys/types.h>

class GroupWatch {
 public:
  // Forks the watch, which leads a new process group that the interpreter
  // then joins: the group is watched from before anything runs in it, and
  // its number stays the watch's until the wrapper has waited for the
  // watch. The watch is a "clone" child (no exit signal): waitpid(-1) and
  // waitpid(-group) without __WCLONE pass over it, so the wrapper's waits
  // for the interpreter and for the rest of the group never wait for it,
  // whichever group it is in (a pid namespace may leave it no other).
  // Signals to be relayed must be blocked by the caller. False when no
  // watch could be started.
  bool start();
  // The group the interpreter joins; 0 without a watch.
  pid_t group() const { return pid_; }
  // Done: the watch is killed before it can touch the group, stopped or
  // not, and the wrapper waits for it, so that no process and no zombie of
  // the wrapper's is left.
  void finish();

 private:
  pid_t pid_ = 0;
  int writingEnd_ = -1;  // the pipe's writing end
};
