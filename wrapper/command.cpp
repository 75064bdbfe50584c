#include "command.h"

#include <string_view>

std::string commandLineWith(const std::string& head, const Command& command,
                            const std::string& tail) {
  // One allocation: the line is built in time linear in its length.
  size_t length = head.size() + 1 + tail.size();
  for (const std::string& arg : command.arguments) length += arg.size() + 1;
  std::string line;
  line.reserve(length);
  line += head;
  line += ' ';
  for (const std::string& arg : command.arguments) {
    line += arg;
    line += ' ';
  }
  line += tail;
  return line;
}

std::string composeCommandLine(const Command& command) {
  return commandLineWith(command.executable, command);
}

bool environmentFlag(const char* value) {
  return value && *value && std::string_view(value) != "0";
}

Forwarding forwardingFrom(const char* unquotedArguments) {
  return environmentFlag(unquotedArguments) ? Forwarding::Unquoted : Forwarding::Exact;
}
