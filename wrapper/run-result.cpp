/*
 * Builds a failed run's report line: a prefix by kind, then the cause, then the system's text.
 */
#include "run-result.h"

std::string failureLine(const RunResult& result, const std::string& systemErrorText) {
  std::string line = result.kind == RunResult::Kind::CannotWait
                         ? "Cannot wait for the command interpreter: "
                         : "Cannot run the command interpreter: ";
  line += result.cause;
  if (result.systemError != 0) {
    // No colon when the cause is empty.
    if (!result.cause.empty()) line += ": ";
    line += systemErrorText;
  }
  return line + "\n";
}
