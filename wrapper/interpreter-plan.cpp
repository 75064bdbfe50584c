#include "interpreter-plan.h"

#include <algorithm>

#include "quoting.h"
#include "tool-command.h"

namespace {

// How a line that cmd.exe would run reaches the tool.
struct Route {
  enum Kind { Interpreter, Direct, TooLong } kind;
  std::string cause;  // TooLong: why
};

std::string lengthText(size_t length, size_t limit, const char* taker) {
  return "the command line is " + std::to_string(length) + " characters long, more than the " +
         std::to_string(limit) + " that " + taker + " takes";
}

Route directOrTooLong(const Command& command) {
  const size_t directLength = utf16Length(directCommandLine(command));
  if (directLength >= kCreateProcessLimit)
    return {Route::TooLong, lengthText(directLength, kCreateProcessLimit - 1, "Windows")};
  return {Route::Direct, {}};
}

// Lengths count UTF-16 units, as Windows does, of the line after "/c".
Route route(const Command& command, const std::string& cmdLine, bool interpreterIsCmd) {
  // Texts cmd.exe cannot carry literally reach the tool without it,
  // whichever interpreter was named.
  if (!cmdCarries(command)) return directOrTooLong(command);
  const size_t length = utf16Length(cmdLine);
  if (length <= kCmdLineLimit) return {Route::Interpreter, {}};
  const std::string tooLongForCmd = lengthText(length, kCmdLineLimit, "cmd.exe");
  if (!interpreterIsCmd) return {Route::TooLong, tooLongForCmd};
  // Too long for Windows too: the length of the line that would have been
  // started, not of cmd.exe's form of it.
  const Route direct = directOrTooLong(command);
  if (direct.kind == Route::TooLong || command.forwarding == Forwarding::Exact) return direct;
  // Unquoted, started directly, nothing would act on these as cmd.exe
  // does; % also inside the quotes of the tool's path.
  for (const std::string& arg : command.arguments)
    if (arg.find_first_of("&|<>^%()!") != std::string::npos)
      return {Route::TooLong, tooLongForCmd + ", and it holds characters cmd.exe acts on"};
  if (command.executable.find_first_of("%!") != std::string::npos)
    return {Route::TooLong, tooLongForCmd + ", and it holds characters cmd.exe acts on"};
  return direct;
}

std::vector<std::string> interpreters(const WindowsEnvironment& environment,
                                      const IsFile& isFile) {
  std::vector<std::string> programs;
  if (!environment.comspec.empty()) {
    const std::string comspec = findProgram(environment.comspec, "", environment.path, isFile);
    if (!comspec.empty() && isFile(comspec)) programs.push_back(comspec);
  }
  // Never the current or the wrapper's folder: a cmd.exe planted there
  // must not run.
  std::string cmd = environment.systemFolder;
  if (!cmd.empty() && cmd.back() != '\\') cmd += '\\';
  programs.push_back(cmd + "cmd.exe");
  return programs;
}

// "/c", after "/d" for cmd.exe: without it cmd.exe runs the registry's
// AutoRun commands first (their output, a cd, an error on every compile).
std::vector<std::string> interpreterSwitches(const std::string& interpreter,
                                             Forwarding forwarding) {
  if (forwarding == Forwarding::Exact && isCmdExe(interpreter)) return {"/d", "/c"};
  return {"/c"};
}

// Reserved words and builtins of the shells /bin/sh may be: dash, bash,
// busybox's ash, zsh. Sorted, for a binary search.
constexpr std::string_view kShellWords[] = {
    "!", ".", ":", "[", "[[", "]]", "alias", "autoload", "bg", "bind", "bindkey", "break",
    "builtin", "bye", "caller", "case", "cd", "chdir", "command", "compgen", "complete", "compopt",
    "continue", "coproc", "declare", "dirs", "disable", "disown", "do", "done", "echo", "elif",
    "else", "emulate", "enable", "end", "esac", "eval", "exec", "exit", "export", "false", "fc",
    "fg", "fi", "for", "foreach", "function", "functions", "getln", "getopts", "hash", "help",
    "history", "if", "in", "integer", "jobs", "kill", "let", "limit", "local", "logout",
    "mapfile", "nocorrect", "noglob", "popd", "print", "printf", "pushd", "pushln", "pwd", "r",
    "read", "readarray", "readonly", "rehash", "repeat", "return", "sched", "select", "set",
    "setopt", "shift", "shopt", "source", "suspend", "test", "then", "time", "times", "trap",
    "true", "type", "typeset", "ulimit", "umask", "unalias", "unfunction", "unhash", "unlimit",
    "unset", "unsetopt", "until", "vared", "wait", "whence", "where", "which", "while", "{", "}",
};

bool shellReadsOtherwise(const Command& command) {
  const std::string& tool = command.executable;
  return tool.find('/') == std::string::npos && shellTakesForItself(tool);
}

// The shell's line is at least this long: the texts and their blanks,
// before any quoting.
size_t shellLineAtLeast(const Command& command) {
  size_t length = command.executable.size() + 1;
  for (const std::string& arg : command.arguments) length += arg.size() + 1;
  return length;
}

}  // namespace

bool shellTakesForItself(const std::string& name) {
  return std::binary_search(std::begin(kShellWords), std::end(kShellWords), name);
}

const std::vector<std::string>& argumentsOf(const PosixCall& call, const Command& command) {
  return call.direct ? command.arguments : call.arguments;
}

std::vector<PosixCall> posixPlan(const Command& command, const char* comspec,
                                 size_t argumentLimit) {
  std::vector<PosixCall> calls;
  const bool exact = command.forwarding == Forwarding::Exact;
  // A line surely too long is not made at all.
  const bool surelyTooLong = exact && shellLineAtLeast(command) >= argumentLimit;
  std::string shellLine = surelyTooLong ? std::string() : shellCommandLine(command);
  const bool tooLong = surelyTooLong || shellLine.size() >= argumentLimit;
  if (exact && (tooLong || shellReadsOtherwise(command))) {
    const bool bare = command.executable.find('/') == std::string::npos;
    calls.push_back({command.executable, bare, {}, true});
    return calls;
  }
  if (comspec && *comspec && cmdCarries(command)) {
    std::vector<std::string> arguments = interpreterSwitches(comspec, command.forwarding);
    arguments.push_back(cmdCommandLine(command));
    calls.push_back({comspec, true, std::move(arguments)});
  }
  calls.push_back({"/bin/sh", false, {"-c", std::move(shellLine)}});
  return calls;
}

std::vector<std::string> programCandidates(const PosixCall& call, const char* path) {
  if (!call.searchPath || call.program.find('/') != std::string::npos) return {call.program};
  if (call.program.empty()) return {};
  const std::string folders = path ? path : "/bin:/usr/bin";
  std::vector<std::string> candidates;
  for (size_t start = 0;;) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, end - start);
    // A folder longer than a path may be is passed over, as the C
    // library's search does: the kernel would refuse it (ENAMETOOLONG)
    // and end the search there.
    if (folder.size() < kPathMax)
      candidates.push_back(folder.empty() ? call.program : folder + '/' + call.program);
    if (end == folders.size()) return candidates;
    start = end + 1;
  }
}

std::string shownPosixCall(const PosixCall& call, const Command& command) {
  std::string line = shellQuoted(call.program);
  for (const std::string& arg : argumentsOf(call, command)) line += ' ' + shellQuoted(arg);
  return line;
}

WindowsPlan windowsPlan(const Command& command, const WindowsEnvironment& environment,
                        const IsFile& isFile) {
  WindowsPlan plan;
  const std::string cmdLine = cmdCommandLine(command, Slash::NeedsQuotes);
  for (const std::string& interpreter : interpreters(environment, isFile)) {
    const Route r = route(command, cmdLine, isCmdExe(interpreter));
    if (r.kind == Route::TooLong) return {{}, Refusal{r.cause}};
    if (r.kind == Route::Direct) {
      // What cmd.exe would have run, had it taken the line: the tool found
      // as it finds it (the current folder unless the environment says
      // not to, then PATH).
      const std::string tool =
          findProgram(command.executable, environment.noCurrentFolderSearch ? "" : ".",
                      environment.path, isFile);
      if (tool.empty() || !isFile(tool))
        return {{}, Refusal{command.executable, kFileNotFound, kCommandNotFound}};
      plan.calls.push_back({tool, directCommandLine(command), true});
      return plan;
    }
    // "program" /c line, as the interpreter expects to see its own command line.
    std::string line = "\"" + interpreter + "\"";
    for (const std::string& switch_ : interpreterSwitches(interpreter, command.forwarding))
      line += " " + switch_;
    plan.calls.push_back({interpreter, line + " " + cmdLine, false});
  }
  return plan;
}

std::string findProgram(const std::string& name, const std::string& firstFolder,
                        const std::string& path, const IsFile& isFile) {
  if (name.find_first_of("\\/:") != std::string::npos) return name;
  const std::string folders = firstFolder.empty() ? path : firstFolder + ";" + path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(';', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"')
      folder = folder.substr(1, folder.size() - 2);
    if (!folder.empty()) {
      if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
      if (isFile(folder + name)) return folder + name;
    }
    start = end + 1;
  }
  return {};
}

bool isCmdExe(const std::string& program) {
  const std::string name = lowerCasedFileName(program);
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

WindowsCreation windowsCreation(bool hasConsole, bool hasJob, bool jobListTaken) {
  WindowsCreation creation;
  creation.noWindow = !hasConsole;
  if (hasJob)
    creation.job = jobListTaken ? WindowsCreation::Job::FromCreation
                                : WindowsCreation::Job::Suspended;
  return creation;
}

CreateProcessArguments createProcessArguments(const WindowsCreation& creation) {
  CreateProcessArguments arguments;
  arguments.inheritHandles = creation.inheritHandles;
  if (creation.standardHandles) arguments.startupFlags |= win32::kStartfUseStdHandles;
  if (creation.noWindow) arguments.creationFlags |= win32::kCreateNoWindow;
  if (creation.job == WindowsCreation::Job::FromCreation) {
    arguments.creationFlags |= win32::kExtendedStartupInfoPresent;
    arguments.jobAttribute = true;
  } else if (creation.job == WindowsCreation::Job::Suspended) {
    arguments.creationFlags |= win32::kCreateSuspended;
  }
  return arguments;
}

bool wrapperOutlives(ConsoleEvent event) {
  switch (event) {
    case ConsoleEvent::CtrlC:
    case ConsoleEvent::CtrlBreak:
      // The key reached the interpreter as well: it decides.
      return true;
    case ConsoleEvent::Close:
    case ConsoleEvent::Logoff:
    case ConsoleEvent::Shutdown:
      // The system ends the console's processes once their handlers return,
      // whatever they answer; the job then ends whatever is left.
      return true;
  }
  return false;
}
