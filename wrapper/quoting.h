// The command line as each command interpreter needs it. The executable
// part is quoted only when its path needs it; arguments are never quoted.
#pragma once

#include <string>

// The executable part of toolCommand, which always ends in one blank.
std::string executableOf(const std::string& toolCommand);

// Whether cmd.exe needs the executable in quotes: a blank, a tab, or one
// of &<>()@^| and the other separators ,;=.
bool cmdNeedsQuotes(const std::string& executable);

// For cmd.exe /c (and an interpreter named by COMSPEC). An executable with
// blanks or any of &<>()@^| is quoted, and the whole line is put in one more
// pair of quotes, which cmd /c strips again.
std::string cmdCommandLine(const std::string& toolCommand,
                           const std::string& commandLine);

// For /bin/sh -c. An executable with characters special to the shell is put
// in single quotes.
std::string shellCommandLine(const std::string& toolCommand,
                             const std::string& commandLine);
