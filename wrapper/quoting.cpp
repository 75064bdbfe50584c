#include "quoting.h"

#include <string_view>

namespace {

bool needsShellQuotes(const std::string& exe) {
  for (char ch : exe) {
    const auto c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 (c >= '0' && c <= '9') || c >= 0x80 ||
                 std::string_view("_-./+,:%@").find(static_cast<char>(c)) !=
                     std::string_view::npos;
    if (!plain) return true;
  }
  return false;
}

}  // namespace

std::string executableOf(const std::string& toolCommand) {
  return toolCommand.substr(0, toolCommand.size() - 1);
}

bool cmdNeedsQuotes(const std::string& executable) {
  return executable.find_first_of(" \t&<>()@^|,;=") != std::string::npos;
}

std::string cmdCommandLine(const std::string& toolCommand,
                           const std::string& commandLine) {
  const std::string exe = executableOf(toolCommand);
  if (!cmdNeedsQuotes(exe)) return commandLine;
  return "\"\"" + exe + "\"" + commandLine.substr(exe.size()) + "\"";
}

std::string shellCommandLine(const std::string& toolCommand,
                             const std::string& commandLine) {
  const std::string exe = executableOf(toolCommand);
  if (!needsShellQuotes(exe)) return commandLine;
  std::string quoted = "'";
  for (char c : exe) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'" + commandLine.substr(exe.size());
}
