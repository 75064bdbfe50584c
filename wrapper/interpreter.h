// Running one command line through the platform's command interpreter.
#pragma once

#include <string>

// Runs commandLine (which starts with toolCommand) through the interpreter
// named by COMSPEC, else the platform's own (cmd.exe; /bin/sh on POSIX),
// with the wrapper's environment, folder and standard streams, and waits
// for it. Returns the interpreter's exit status (on POSIX 128 + the signal
// number when a signal ended it). When no interpreter can be started, prints
// one line naming the cause on standard error and returns -1.
int runThroughInterpreter(const std::string& toolCommand,
                          const std::string& commandLine);
