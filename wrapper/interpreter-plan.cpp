#include "interpreter-plan.h"

#include "quoting.h"

std::vector<InterpreterCall> posixInterpreterCalls(const std::string& toolCommand,
                                                   const std::string& commandLine,
                                                   const char* comspec) {
  std::vector<InterpreterCall> calls;
  if (comspec && *comspec)
    calls.push_back({comspec, true, {"/c", cmdCommandLine(toolCommand, commandLine)}});
  calls.push_back({"/bin/sh", false, {"-c", shellCommandLine(toolCommand, commandLine)}});
  return calls;
}

std::vector<std::string> windowsInterpreters(const std::string& comspec,
                                             bool comspecStarts,
                                             const std::string& systemFolder) {
  std::vector<std::string> programs;
  if (!comspec.empty() && comspecStarts) programs.push_back(comspec);
  // Never the current or the wrapper's folder: a cmd.exe planted there
  // must not run.
  std::string cmd = systemFolder;
  if (!cmd.empty() && cmd.back() != '\\') cmd += '\\';
  programs.push_back(cmd + "cmd.exe");
  return programs;
}

bool isCmdExe(const std::string& program) {
  const size_t slash = program.find_last_of("\\/:");
  std::string name = program.substr(slash == std::string::npos ? 0 : slash + 1);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name == "cmd.exe" || name == "cmd";
}

size_t utf16Length(const std::string& utf8) {
  size_t units = 0;
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c & 0xC0) != 0x80) ++units;  // each character once
    if (c >= 0xF0) ++units;           // and a surrogate pair beyond U+FFFF
  }
  return units;
}

std::string directCommandLine(const std::string& toolCommand, const std::string& commandLine) {
  const std::string executable = executableOf(toolCommand);
  if (!cmdNeedsQuotes(executable)) return commandLine;
  return "\"" + executable + "\"" + commandLine.substr(executable.size());
}

Route windowsRoute(const std::string& toolCommand, const std::string& commandLine,
                   bool interpreterIsCmd) {
  const size_t length = utf16Length(cmdCommandLine(toolCommand, commandLine));
  if (length <= kCmdLineLimit) return {Route::Interpreter, {}};
  const std::string lengthText = "the command line is " + std::to_string(length) +
                                 " characters long, more than the " +
                                 std::to_string(kCmdLineLimit) + " that cmd.exe takes";
  if (!interpreterIsCmd) return {Route::TooLong, lengthText};
  const std::string direct = directCommandLine(toolCommand, commandLine);
  if (utf16Length(direct) >= kCreateProcessLimit)
    return {Route::TooLong, "the command line is " + std::to_string(length) +
                                " characters long, more than the " +
                                std::to_string(kCreateProcessLimit - 1) +
                                " that Windows takes"};
  // Started directly, nothing would act on these as cmd.exe does; % also
  // inside the quotes of the tool's path.
  const std::string executable = executableOf(toolCommand);
  const std::string arguments = commandLine.substr(toolCommand.size());
  if (arguments.find_first_of("&|<>^%()!") != std::string::npos ||
      executable.find_first_of("%!") != std::string::npos)
    return {Route::TooLong, lengthText + ", and it holds characters cmd.exe acts on"};
  return {Route::Direct, {}};
}
