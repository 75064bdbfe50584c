#include "quoting.h"

namespace {

bool shellPlain(unsigned char c, std::string_view others) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c >= 0x80 || others.find(static_cast<char>(c)) != std::string_view::npos;
}

bool needsShellQuotes(std::string_view text, std::string_view others) {
  for (char c : text)
    if (!shellPlain(static_cast<unsigned char>(c), others)) return true;
  return false;
}

constexpr std::string_view kPlainInExecutable = "_-./+,:%@";
constexpr std::string_view kPlainInArgument = "_-./+,:%@=";

void appendShellQuoted(std::string_view text, std::string& out) {
  out += '\'';
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
}

void appendCrtQuoted(std::string_view arg, std::string& out) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"*?") == std::string_view::npos) {
    out += arg;
    return;
  }
  out += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, '\\');  // before the closing quote
  out += '"';
}

void appendShellWord(std::string_view arg, std::string& out) {
  if (!arg.empty() && !needsShellQuotes(arg, kPlainInArgument))
    out += arg;
  else
    appendShellQuoted(arg, out);
}

std::string windowsExecutable(const Command& command, Slash slash) {
  return cmdNeedsQuotes(command.executable, slash) ? "\"" + command.executable + "\""
                                                   : command.executable;
}

// The tool's line with its executable quoted as cmd.exe needs it.
std::string toolLine(const Command& command, Slash slash) {
  const std::string head = windowsExecutable(command, slash);
  if (command.forwarding == Forwarding::Unquoted) return commandLineWith(head, command);
  return lineOf(head, command, appendCrtQuoted);
}

}  // namespace

bool cmdNeedsQuotes(std::string_view executable, Slash slash) {
  return executable.find_first_of(" \t&<>()@^|,;=") != std::string_view::npos ||
         (slash == Slash::NeedsQuotes && executable.find('/') != std::string_view::npos);
}

std::string crtQuoted(std::string_view argument) {
  std::string out;
  appendCrtQuoted(argument, out);
  return out;
}

std::string shellQuoted(std::string_view argument) {
  std::string out;
  appendShellWord(argument, out);
  return out;
}

std::string cmdEscaped(std::string_view line) {
  std::string out;
  out.reserve(line.size() + line.size() / 8);
  bool quoted = false;
  size_t i = 0;
  while (i < line.size()) {
    // Up to the next character that matters here, at once.
    const size_t next = line.find_first_of(quoted ? "\"" : "\"&|<>()^", i);
    if (next == std::string_view::npos) {
      out.append(line.substr(i));
      break;
    }
    out.append(line.substr(i, next - i));
    if (line[next] == '"')
      quoted = !quoted;
    else
      out += '^';
    out += line[next];
    i = next + 1;
  }
  return out;
}

bool cmdCarries(const Command& command) {
  if (command.forwarding == Forwarding::Unquoted) return true;
  constexpr std::string_view kUncarried("%!\r\n");
  constexpr std::string_view kEscaped("&|<>()^");
  // A quote in the path (possible on POSIX) flips cmd.exe's quoting there.
  if (command.executable.find_first_of(kUncarried) != std::string::npos ||
      command.executable.find('"') != std::string::npos)
    return false;
  bool literalQuote = false;
  bool escaped = command.executable.find_first_of(kEscaped) != std::string::npos;
  for (const std::string& arg : command.arguments) {
    if (arg.find_first_of(kUncarried) != std::string::npos) return false;
    literalQuote = literalQuote || arg.find('"') != std::string::npos;
    escaped = escaped || arg.find_first_of(kEscaped) != std::string::npos;
  }
  // Where a text holds a quote, whether a character after it lies inside
  // cmd.exe's quoting depends on the reader: the documented rule flips at
  // every quote, Wine's looks ahead for a closing one. Where a caret then
  // goes, or not, depends on that reading.
  return !(literalQuote && escaped);
}

std::string cmdCommandLine(const Command& command, Slash slash) {
  std::string line = toolLine(command, slash);
  if (command.forwarding == Forwarding::Exact) line = cmdEscaped(line);
  // cmd /c strips a first quote and the last one: a quoted path gets one
  // more pair around the whole line.
  if (cmdNeedsQuotes(command.executable, slash)) return "\"" + line + "\"";
  return line;
}

std::string directCommandLine(const Command& command) { return toolLine(command, Slash::Plain); }

std::string shellCommandLine(const Command& command) {
  std::string head;
  // A line that starts with - or + would be read as the shell's options.
  const bool optionLike =
      command.executable.starts_with('-') || command.executable.starts_with('+');
  if (optionLike || needsShellQuotes(command.executable, kPlainInExecutable))
    appendShellQuoted(command.executable, head);
  else
    head = command.executable;
  if (command.forwarding == Forwarding::Unquoted) return commandLineWith(head, command);
  return lineOf(head, command, appendShellWord);
}
