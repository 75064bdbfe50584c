#include "interpreter.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "interpreter-plan.h"
#include "platform.h"
#include "quoting.h"
#include "text-win32.h"

namespace {

std::string errorText(DWORD error) {
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string result = n ? utf8FromWide(std::wstring(text, n)) : "error " + std::to_string(error);
  LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                             result.back() == ' ' || result.back() == '.'))
    result.pop_back();
  return result;
}

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring environmentVariable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? value : L"";
}

// The file a name without a folder stands for: first in `first` (when
// given), then in each folder of PATH. The name itself when it has a folder.
std::wstring findProgram(const std::wstring& name, const std::wstring& first) {
  if (name.find_first_of(L"\\/:") != std::wstring::npos) return name;
  std::wstring folders = first.empty() ? L"" : first + L";";
  folders += environmentVariable(L"PATH");
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(L';', start);
    if (end == std::wstring::npos) end = folders.size();
    std::wstring folder = folders.substr(start, end - start);
    if (folder.size() >= 2 && folder.front() == L'"' && folder.back() == L'"')
      folder = folder.substr(1, folder.size() - 2);
    if (!folder.empty()) {
      if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
      if (isFile(folder + name)) return folder + name;
    }
    start = end + 1;
  }
  return {};
}

std::wstring systemFolder() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(folder, n) : L"C:\\Windows\\System32";
}

// While the interpreter runs, Ctrl-C and Ctrl-Break are its to decide on:
// the wrapper lives on until it has ended and passes its status back. A
// handler, not SetConsoleCtrlHandler(NULL, TRUE), which children inherit.
BOOL WINAPI keepRunning(DWORD) { return TRUE; }

// A job that ends every process in it when the wrapper ends, however it
// ends: cmd.exe and the tool die with the wrapper. Null when the system
// does not give one.
HANDLE killOnCloseJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                               sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

HANDLE inheritable(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (h && h != INVALID_HANDLE_VALUE) SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return h;
}

// Starts a program with the wrapper's own standard handles, whatever the
// wrapper was started with, inside the job. 0 when started, else the error.
DWORD start(const std::wstring& program, std::wstring commandLine, HANDLE job,
            PROCESS_INFORMATION& process) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inheritable(STD_INPUT_HANDLE);
  startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
  startup.hStdError = inheritable(STD_ERROR_HANDLE);
  DWORD flags = CREATE_SUSPENDED;
  // Started without a console (DETACHED_PROCESS), the wrapper gives its
  // children none either, rather than a new console window.
  if (!GetConsoleWindow()) flags |= CREATE_NO_WINDOW;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                      nullptr, nullptr, &startup, &process))
    return GetLastError();
  if (job) AssignProcessToJobObject(job, process.hProcess);  // else run as before
  ResumeThread(process.hThread);
  return 0;
}

int waitFor(PROCESS_INFORMATION& process) {
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(status);
}

int cannotRun(const std::string& cause) {
  printError("Cannot run the command interpreter: " + cause + "\n");
  return -1;
}

}  // namespace

int runThroughInterpreter(const std::string& toolCommand,
                          const std::string& commandLine) {
  const std::wstring comspecName = environmentVariable(L"COMSPEC");
  const std::wstring comspec = comspecName.empty() ? L"" : findProgram(comspecName, L"");
  const auto interpreters = windowsInterpreters(utf8FromWide(comspec), isFile(comspec),
                                                utf8FromWide(systemFolder()));
  // Never closed: the job ends with the wrapper, and its processes with it.
  HANDLE job = killOnCloseJob();
  SetConsoleCtrlHandler(keepRunning, TRUE);
  DWORD error = ERROR_FILE_NOT_FOUND;
  PROCESS_INFORMATION process{};
  for (const std::string& interpreter : interpreters) {
    const Route route = windowsRoute(toolCommand, commandLine, isCmdExe(interpreter));
    if (route.kind == Route::TooLong) return cannotRun(route.cause);
    if (route.kind == Route::Direct) {
      // What cmd.exe would have run, had it taken the line: the tool found
      // as it finds it (the current folder, then PATH).
      const std::wstring executable =
          wideFromUtf8(executableOf(toolCommand));
      const std::wstring tool = findProgram(executable, L".");
      if (tool.empty() || !isFile(tool))
        return cannotRun(utf8FromWide(executable) + ": " + errorText(ERROR_FILE_NOT_FOUND));
      error = start(tool, wideFromUtf8(directCommandLine(toolCommand, commandLine)), job,
                    process);
      if (error != 0) return cannotRun(errorText(error));
      return waitFor(process);
    }
    // "program" /c line, as the interpreter expects to see its own command line.
    const std::wstring program = wideFromUtf8(interpreter);
    error = start(program,
                  L"\"" + program + L"\" /c " +
                      wideFromUtf8(cmdCommandLine(toolCommand, commandLine)),
                  job, process);
    if (error == 0) return waitFor(process);
  }
  return cannotRun(errorText(error));
}
