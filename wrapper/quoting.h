// The command line as each command interpreter needs it. The executable is
// quoted only when its path needs it. Under the exact forwarding each
// argument is quoted only where the tool or the interpreter would otherwise
// read it differently, so a line of ordinary arguments is the same as the
// unquoted forwarding's; under that one, arguments are never quoted.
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

// One argument as a Windows program's C runtime reads it back from its
// command line: as it is unless empty or holding a blank, a tab, a line
// end, a vertical tab, a quote, * or ? (which some runtimes expand); else
// in quotes, with the backslashes before a quote or the closing quote
// doubled and each quote escaped.
std::string crtQuoted(std::string_view argument);

// One argument as /bin/sh reads it back: as it is when it holds only
// letters, digits, bytes above 127 and _-./+,:%@=, else in single quotes
// (a single quote as '\'').
std::string shellQuoted(std::string_view argument);

// A line for cmd.exe to pass on unchanged: outside cmd.exe's own quotes
// (each quote character opens or closes them, an escaped one too) a caret
// before each of &|<>()^, which cmd.exe would otherwise act on.
std::string cmdEscaped(std::string_view line);

// Whether cmd.exe can carry the command literally. Under the exact
// forwarding it cannot when a text holds %, which it expands even inside
// quotes and which has no escape on a /c line, ! (expanded where delayed
// expansion is on), or a line end, which ends its line; nor when the
// tool's path holds a quote, or an argument holds one while any text holds
// one of &|<>()^: whether such a character lies inside cmd.exe's quoting
// differs between the documented rule and Wine's reading, so a caret would
// reach the tool under one of them. The unquoted forwarding hands
// everything to cmd.exe.
bool cmdCarries(const Command& command);

// For cmd.exe /c (and an interpreter named by COMSPEC). An executable that
// needs quotes is quoted, and the whole line is put in one more pair of
// quotes, which cmd /c strips again.
std::string cmdCommandLine(const Command& command, Slash slash = Slash::Plain);

// The line cmd.exe runs: the one after /c less the outer pair of quotes and
// the carets. Also the line that starts the tool directly.
std::string directCommandLine(const Command& command);

// For /bin/sh -c. An executable with characters special to the shell, or
// starting with - or + (which the shell would take for its options), is put
// in single quotes.
std::string shellCommandLine(const Command& command);
