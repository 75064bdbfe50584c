#include "process-group.h"

std::optional<long> controllingForeground(std::optional<long> byDevTty,
                                          const std::array<std::optional<long>, 3>& byStreams) {
  if (byDevTty) return byDevTty;
  for (const std::optional<long>& stream : byStreams)
    if (stream) return stream;
  return std::nullopt;
}

JobPlace jobPlace(std::optional<long> terminalForeground, long wrapperGroup) {
  if (!terminalForeground) return JobPlace::NoTerminal;
  return *terminalForeground == wrapperGroup ? JobPlace::Foreground : JobPlace::Background;
}

GroupRule groupRule(JobPlace place) {
  switch (place) {
    case JobPlace::NoTerminal:
      // Nobody signals the tool but through the wrapper: a group of its own
      // lets a signal to the wrapper alone reach the interpreter and the
      // tool it started.
      return {true, Relay::ToToolGroup, Relay::ToToolGroup};
    case JobPlace::Foreground:
      // The job's group: the keys typed there, job control (Ctrl-Z, fg) and
      // reads of the terminal reach the tool as they reach the caller. Ctrl-C
      // reached the interpreter already, so the wrapper ignores it, as
      // system() does; a request to end sent to the wrapper alone is passed on.
      return {false, Relay::ToInterpreter, Relay::Ignore};
    case JobPlace::Background:
      // The job's group too, or the terminal stops a tool that reads or sets
      // it in a group that fg never resumes. No key reaches a background job:
      // an interrupt the wrapper gets was sent on purpose and is passed on.
      return {false, Relay::ToInterpreter, Relay::ToInterpreter};
  }
  return {};
}
