// Which program runs the command line, with which arguments, and what
// comes next when it cannot start: decided here, apart from starting it,
// so that every platform's choice can be tested anywhere.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct InterpreterCall {
  std::string program;
  bool searchPath = false;             // POSIX: look the program up on PATH
  std::vector<std::string> arguments;  // after argument 0
};

// POSIX: the program named by COMSPEC, when set, with "/c" and the line as
// cmd.exe wants it; then /bin/sh -c with the line as the shell wants it.
std::vector<InterpreterCall> posixInterpreterCalls(const std::string& toolCommand,
                                                   const std::string& commandLine,
                                                   const char* comspec);

// Windows: the interpreters to try in order, COMSPEC first when it names an
// existing file (comspecStarts), then cmd.exe from the system folder.
std::vector<std::string> windowsInterpreters(const std::string& comspec,
                                             bool comspecStarts,
                                             const std::string& systemFolder);

// Whether a program is cmd.exe, judged by its file name.
bool isCmdExe(const std::string& program);

// How a line that cmd.exe would run reaches the tool on Windows. cmd.exe
// takes 8191 characters; a longer line without anything cmd.exe would act
// on can be started directly, up to what CreateProcess takes.
constexpr size_t kCmdLineLimit = 8191;
constexpr size_t kCreateProcessLimit = 32767;  // with the terminating NUL

struct Route {
  enum Kind { Interpreter, Direct, TooLong } kind;
  std::string cause;  // TooLong: why, for the one-line report
};

// Lengths count UTF-16 units, as Windows does, of the line after "/c"
// (cmdCommandLine).
Route windowsRoute(const std::string& toolCommand, const std::string& commandLine,
                   bool interpreterIsCmd);

// The command line that starts the tool directly: the line cmd.exe would
// run, that is the one after "/c" less the outer pair of quotes that
// cmd /c strips.
std::string directCommandLine(const std::string& toolCommand, const std::string& commandLine);

// UTF-16 code units of UTF-8 text.
size_t utf16Length(const std::string& utf8);
