// Running a command through the platform's command interpreter.
#pragma once

#include "command.h"
#include "run-result.h"

// Runs the command through the interpreter named by COMSPEC, else the
// platform's own (cmd.exe; /bin/sh on POSIX), with the wrapper's environment,
// folder and standard streams, and waits for it.
RunResult runThroughInterpreter(const Command& command);
