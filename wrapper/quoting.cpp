#include "quoting.h"

namespace {

bool needsShellQuotes(std::string_view exe) {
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

bool cmdNeedsQuotes(std::string_view executable, Slash slash) {
  return executable.find_first_of(" \t&<>()@^|,;=") != std::string_view::npos ||
         (slash == Slash::NeedsQuotes && executable.find('/') != std::string_view::npos);
}

std::string cmdCommandLine(const Command& command, Slash slash) {
  if (!cmdNeedsQuotes(command.executable, slash)) return composeCommandLine(command);
  return commandLineWith("\"\"" + command.executable + "\"", command, "\"");
}

std::string directCommandLine(const Command& command) {
  if (!cmdNeedsQuotes(command.executable)) return composeCommandLine(command);
  return commandLineWith("\"" + command.executable + "\"", command);
}

std::string shellCommandLine(const Command& command) {
  if (!needsShellQuotes(command.executable)) return composeCommandLine(command);
  std::string quoted = "'";
  for (char c : command.executable) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return commandLineWith(quoted + "'", command);
}
