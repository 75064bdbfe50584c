// The tool a wrapper runs and the texts it forwards, as data from the moment
// they are known; the command lines for each interpreter are made from it.
#pragma once

#include <string>
#include <vector>

// How the texts reach the tool. Exact: each is one argument of the tool,
// byte for byte, quoted for the interpreter and the tool where needed.
// Unquoted (the former forwarding, kept for build files written for it):
// each text is put on the line as it stands, for the interpreter to parse.
enum class Forwarding { Exact, Unquoted };

// Whether an environment variable's value (null when unset) turns its
// setting on: anything but unset, "" and "0".
bool environmentFlag(const char* value);

// The forwarding asked for by the value of FWTOOLS_UNQUOTED_ARGUMENTS.
Forwarding forwardingFrom(const char* unquotedArguments);

struct Command {
  std::string executable;              // the tool's path, or a bare name
  std::vector<std::string> arguments;  // the forwarded texts, in order
  Forwarding forwarding = Forwarding::Exact;
};

// The executable, one blank, then each text followed by one blank, nothing
// quoted: the unquoted forwarding's line.
std::string composeCommandLine(const Command& command);

// `head`, one blank, then each text as `append` writes it, each followed
// by one blank: one allocation, in time linear in the line's length.
template <typename Append>
std::string lineOf(const std::string& head, const Command& command, Append append,
                   size_t extra = 0) {
  size_t length = head.size() + 1 + extra;
  for (const std::string& arg : command.arguments) length += arg.size() + 3;
  std::string line;
  line.reserve(length);
  line += head;
  line += ' ';
  for (const std::string& arg : command.arguments) {
    append(arg, line);
    line += ' ';
  }
  return line;
}

// `head`, one blank, then each text followed by one blank, and `tail`.
std::string commandLineWith(const std::string& head, const Command& command,
                            const std::string& tail = "");
