// How running the command ended, and the line a failure reports.
#pragma once

#include <string>

// How the run ended: the interpreter's status, or why it could not be run
// or waited for. The driver turns a failure into its one line.
struct RunResult {
  enum class Kind { Finished, CannotRun, CannotWait };
  Kind kind = Kind::Finished;
  int status = 0;                 // the wrapper's exit status; Finished: on POSIX
                                  // 128 + the signal's number when a signal ended
                                  // the interpreter
  std::string cause;              // a failure: what the plan says, may be empty
  unsigned long systemError = 0;  // a failure: the system's error, 0 for none
  int signal = 0;                 // Finished (POSIX): the signal that ended the
                                  // interpreter, 0 for none
};

// The one line a failed run reports (with its line end), given the system's
// text for its error.
std::string failureLine(const RunResult& result, const std::string& systemErrorText);
