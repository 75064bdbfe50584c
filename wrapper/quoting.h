// The command line as each command interpreter needs it. The executable is
// quoted only when its path needs it; arguments are never quoted.
#pragma once

#include <string>
#include <string_view>

#include "command.h"

// Whether cmd.exe needs the executable in quotes: a blank, a tab, or one
// of &<>()@^| and the other separators ,;=; on Windows also a "/", which
// the real cmd.exe reads as the start of a switch in a command's path
// ("'..' is not recognized").
enum class Slash { Plain, NeedsQuotes };
bool cmdNeedsQuotes(std::string_view executable, Slash slash = Slash::Plain);

// For cmd.exe /c (and an interpreter named by COMSPEC). An executable that
// needs quotes is quoted, and the whole line is put in one more pair of
// quotes, which cmd /c strips again.
std::string cmdCommandLine(const Command& command, Slash slash = Slash::Plain);

// The line cmd.exe runs: the one after /c less the outer pair of quotes.
// Also the line that starts the tool directly.
std::string directCommandLine(const Command& command);

// For /bin/sh -c. An executable with characters special to the shell is put
// in single quotes.
std::string shellCommandLine(const Command& command);
