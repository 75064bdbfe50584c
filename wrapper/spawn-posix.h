// Starts the interpreter: a child that shares the wrapper's memory until it
// runs the program, as vfork does, and that puts back only the signal
// actions the wrapper changed. The C library's spawn asks the kernel about
// every signal in its child, twice for most: 128 calls, a sixth of an
// empty program's start, on every wrapper start.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <optional>

struct SpawnSignals {
  int toDefault[8];  // actions set to the default in the child: SIGCHLD, 32, 33, the relayed four
  int count = 0;
  sigset_t mask;  // the program's signal mask
  // Signals that, pending for the wrapper as the child is made, the child
  // gets too, before it runs anything (its actions are the default then).
  int passOn[2];
  int passOnCount = 0;
};

// Runs the first of `candidates` (a null-terminated list of paths) that
// starts, going on past those that are missing or not allowed as a PATH
// search does. A signal of signals.passOn pending for the wrapper at the
// child's creation is sent to the child before it runs the program.
// `group`: the process group to join, 0 to lead a new one, nothing to stay
// in the wrapper's. 0 when started, else the error number.
int spawnProgram(const char* const* candidates, char* const* argv, const SpawnSignals& signals,
                 std::optional<pid_t> group, pid_t& pid);
