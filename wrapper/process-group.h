// Which process group the interpreter runs in, and what becomes of a signal
// sent to the wrapper while it runs: decided here from where the wrapper was
// started among its terminal's jobs, apart from asking the system, so that
// the rule can be tested on every platform.
#pragma once

#include <array>
#include <optional>

// Where the wrapper runs, as its controlling terminal sees it.
enum class JobPlace {
  NoTerminal,  // build tools, IDEs, CI: no controlling terminal
  Foreground,  // the terminal's foreground job
  Background,  // a job of the terminal that is not its foreground
};

// The foreground process group of the controlling terminal, from what the
// system answered: through /dev/tty (`byDevTty`), else, where /dev/tty gave
// nothing (a container's or chroot's /dev without the node), through the
// first of standard input, output and error that is the controlling
// terminal (`byStreams`; nothing for a stream that is not it). Nothing: no
// controlling terminal.
std::optional<long> controllingForeground(std::optional<long> byDevTty,
                                          const std::array<std::optional<long>, 3>& byStreams);

// `terminalForeground`: the foreground process group of the controlling
// terminal, nothing without one; `wrapperGroup`: the wrapper's own group.
JobPlace jobPlace(std::optional<long> terminalForeground, long wrapperGroup);

// What the wrapper does with a signal sent to it.
enum class Relay {
  ToToolGroup,    // to the interpreter's own group: the interpreter and the tool
  ToInterpreter,  // to the interpreter alone
  Ignore,         // it reached the interpreter already, with the rest of the job
};

struct GroupRule {
  // The interpreter joins a process group of its own (led by the watch that
  // ends it when the wrapper dies); else it stays in the caller's, the job's.
  bool ownGroup = false;
  Relay termination = Relay::Ignore;  // SIGTERM, SIGHUP
  Relay keyboard = Relay::Ignore;     // SIGINT, SIGQUIT
};

GroupRule groupRule(JobPlace place);
