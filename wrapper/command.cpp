/*
 * Builds command lines with each text appended as it stands, and turns environment values into the
 * on/off flags that choose between exact and unquoted forwarding.
 */
#include "command.h"

#include <string_view>

std::string commandLineWith(const std::string& head, const Command& command,
                            const std::string& tail) {
  // The tail's size goes in as the extra length, so that the one reservation also covers the tail
  // appended after.
  std::string line = lineOf(
      head, command, [](const std::string& arg, std::string& out) { out += arg; }, tail.size());
  return line += tail;
}

std::string composeCommandLine(const Command& command) {
  return commandLineWith(command.executable, command);
}

bool environmentFlag(const char* value) {
  // Only the exact text "0" turns the flag off, so "00" or " 0" turn it on.
  return value && *value && std::string_view(value) != "0";
}

Forwarding forwardingFrom(const char* unquotedArguments) {
  return environmentFlag(unquotedArguments) ? Forwarding::Unquoted : Forwarding::Exact;
}
