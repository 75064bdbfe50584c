// The tool a wrapper runs and the texts it forwards, as data from the moment
// they are known; the command lines for each interpreter are made from it.
#pragma once

#include <string>
#include <vector>

struct Command {
  std::string executable;              // the tool's path, or a bare name
  std::vector<std::string> arguments;  // the forwarded texts, in order
};

// The executable, one blank, then each argument followed by one blank: the
// line as the tool gets it when nothing needs quoting.
std::string composeCommandLine(const Command& command);

// `head`, one blank, then each argument followed by one blank, and `tail`.
std::string commandLineWith(const std::string& head, const Command& command,
                            const std::string& tail = "");
