// Which program runs the command, with which command line, and what comes
// next when it cannot start: decided here, from the environment and a file
// check passed in, apart from starting it, so that each platform's plan can
// be tested anywhere.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "command.h"

// POSIX: one program to start, with its arguments after argument 0.
struct PosixCall {
  std::string program;
  bool searchPath = false;  // look the program up on PATH
  std::vector<std::string> arguments;  // empty for a direct call
  bool direct = false;  // the tool itself, with the command's arguments
};

// The arguments after argument 0 a call of `command`'s plan starts with:
// a direct call's are the command's own, not copied (a link's thousands).
const std::vector<std::string>& argumentsOf(const PosixCall& call, const Command& command);

// Linux takes one argument of at most 32 pages, its NUL included
// (MAX_ARG_STRLEN); the whole line for the shell is one argument.
constexpr size_t kPosixArgumentPages = 32;

// The program named by COMSPEC, when set and cmd.exe can carry the
// command, with "/c" (for cmd.exe "/d /c") and the line as cmd.exe wants
// it; then /bin/sh -c with the line as the shell wants it. The first that
// starts runs. Under the exact forwarding, where the shell would read the
// line otherwise than a direct call (the tool named like a word the shell
// takes for itself) or cannot be given it (a line of `argumentLimit`
// bytes or more with its NUL), the tool alone is started, with its
// arguments as they are.
std::vector<PosixCall> posixPlan(const Command& command, const char* comspec,
                                 size_t argumentLimit = 128 * 1024);

// Whether a shell takes a bare command name for itself, so that no program
// of that name runs: a reserved word or a builtin of dash, bash, busybox's
// ash or zsh.
bool shellTakesForItself(const std::string& name);

// Linux's PATH_MAX.
constexpr size_t kPathMax = 4096;

// The files tried in turn to start a call's program: the program itself,
// or, when it is looked up on PATH and names no folder, the program in each
// folder of `path` (an empty folder is the current one; without a PATH, the
// system's default /bin:/usr/bin), passing over folders of kPathMax bytes
// or more.
std::vector<std::string> programCandidates(const PosixCall& call, const char* path);

// A call as a line to paste into a shell: the program and each argument,
// quoted for /bin/sh where needed.
std::string shownPosixCall(const PosixCall& call, const Command& command);

// Windows: what the plan reads of the environment, as UTF-8.
struct WindowsEnvironment {
  std::string comspec;       // COMSPEC, empty when unset
  std::string path;          // PATH
  std::string systemFolder;  // where the system's own cmd.exe is
  // NoDefaultCurrentDirectoryInExePath is set (to anything): cmd.exe looks
  // a bare name up on PATH only, not in the current folder first.
  bool noCurrentFolderSearch = false;
};

// Whether a path names an existing file (not a folder).
using IsFile = std::function<bool(const std::string& path)>;

// One program to start, with its whole command line (argument 0 included).
struct WindowsCall {
  std::string program;
  std::string commandLine;
  bool direct = false;  // the tool itself, not an interpreter
};

// Why nothing runs: the cause, followed by the system's text for
// systemError when that is not 0.
struct Refusal {
  std::string cause;
  unsigned long systemError = 0;
  int status = -1;  // the wrapper's exit status
};

// What cmd.exe ends with for a command it cannot find: a missing tool gives
// it on the direct route too, whatever the line's length.
constexpr int kCommandNotFound = 9009;

// The calls to try in order (the first that starts runs), or a refusal.
struct WindowsPlan {
  std::vector<WindowsCall> calls;
  std::optional<Refusal> refusal;
};

constexpr unsigned long kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND

// The interpreters: COMSPEC first when it names a file (looked up on PATH
// when it has no folder), then cmd.exe from the system folder, never one
// from the current or the wrapper's folder. cmd.exe gets "/d" before "/c",
// so that no AutoRun command of the registry runs before the tool (not
// under the unquoted forwarding, which starts it as before). A command
// cmd.exe cannot carry literally (quoting.h) starts the tool directly, found
// as cmd.exe finds it, up to what CreateProcess takes; so does a line longer
// than the 8191 characters cmd.exe takes, when the interpreter is cmd.exe
// (under the unquoted forwarding only when it holds nothing cmd.exe would
// act on).
WindowsPlan windowsPlan(const Command& command, const WindowsEnvironment& environment,
                        const IsFile& isFile);

constexpr size_t kCmdLineLimit = 8191;
constexpr size_t kCreateProcessLimit = 32767;  // with the terminating NUL

// The file a name without a folder stands for: first in `firstFolder` (when
// given), then in each folder of `path`; empty when none. A name with a
// folder is returned as it is.
std::string findProgram(const std::string& name, const std::string& firstFolder,
                        const std::string& path, const IsFile& isFile);

// Windows: how each program of the plan is created.
struct WindowsCreation {
  // The handles the caller made inheritable pass on, the standard ones among
  // them: a tool whose output the caller redirected writes there.
  bool inheritHandles = true;
  // The wrapper's own three standard handles, given explicitly, whatever the
  // wrapper was started with.
  bool standardHandles = true;
  // Started without a console (DETACHED_PROCESS), the wrapper gives its
  // children none either, rather than a new console window.
  bool noWindow = false;
  // How the program gets into the wrapper's kill-on-close job: from its
  // creation (a job list attribute, Windows 10 and later), or started
  // suspended and put in before it runs (older systems), or not at all.
  enum class Job { None, FromCreation, Suspended } job = Job::None;
};

WindowsCreation windowsCreation(bool hasConsole, bool hasJob, bool jobListTaken);

// The flags of CreateProcessW and STARTUPINFO a creation uses, by value
// (the platform file checks them against the system's headers).
namespace win32 {
constexpr unsigned long kCreateSuspended = 0x00000004;
constexpr unsigned long kExtendedStartupInfoPresent = 0x00080000;
constexpr unsigned long kCreateNoWindow = 0x08000000;
constexpr unsigned long kStartfUseStdHandles = 0x00000100;
}  // namespace win32

// What CreateProcessW is given for a creation; the platform file passes
// each field to it unchanged.
struct CreateProcessArguments {
  bool inheritHandles = false;     // bInheritHandles
  unsigned long creationFlags = 0;  // dwCreationFlags
  unsigned long startupFlags = 0;   // STARTUPINFO's dwFlags
  bool jobAttribute = false;        // a STARTUPINFOEX with the job list
};

CreateProcessArguments createProcessArguments(const WindowsCreation& creation);

// Windows console events while the interpreter runs.
enum class ConsoleEvent { CtrlC, CtrlBreak, Close, Logoff, Shutdown };

// Whether the wrapper's handler takes the event, so that the wrapper lives
// on until the interpreter, which got the event too, has ended and its
// status is passed back.
bool wrapperOutlives(ConsoleEvent event);

// Whether a program is cmd.exe, judged by its file name.
bool isCmdExe(const std::string& program);

// UTF-16 code units of UTF-8 text.
size_t utf16Length(const std::string& utf8);
