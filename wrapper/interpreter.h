// Running a command through the platform's command interpreter.
#pragma once

#include <cstdio>

#include "command.h"
#include "run-result.h"

// Runs the command through the interpreter named by COMSPEC, else the
// platform's own (cmd.exe; /bin/sh on POSIX), with the wrapper's environment,
// folder and standard streams, and waits for it. With `show`, each program
// about to be started is written there first, with its command line, in a
// form to paste into a shell (POSIX) or as Windows gets it.
RunResult runThroughInterpreter(const Command& command, FILE* show = nullptr);
