#include "interpreter.h"

#include <windows.h>

#include <cstdlib>

#include "interpreter-plan.h"
#include "system.h"
#include "text-win32.h"

namespace {

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring environmentVariable(const wchar_t* name) {
  const wchar_t* value = _wgetenv(name);
  return value ? value : L"";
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
  // A tool may still start a helper outside the job on purpose
  // (CREATE_BREAKAWAY_FROM_JOB: a compile server, a daemon).
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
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

}  // namespace

RunResult runThroughInterpreter(const Command& command) {
  const WindowsEnvironment environment{utf8FromWide(environmentVariable(L"COMSPEC")),
                                       utf8FromWide(environmentVariable(L"PATH")),
                                       utf8FromWide(systemFolder())};
  const WindowsPlan plan = windowsPlan(
      command, environment, [](const std::string& path) { return isFile(wideFromUtf8(path)); });
  if (plan.refusal)
    return {RunResult::Kind::CannotRun, plan.refusal->status, plan.refusal->cause,
            plan.refusal->systemError};
  // Never closed: the job ends with the wrapper, and its processes with it.
  HANDLE job = killOnCloseJob();
  SetConsoleCtrlHandler(keepRunning, TRUE);
  DWORD error = ERROR_FILE_NOT_FOUND;
  for (const WindowsCall& call : plan.calls) {
    PROCESS_INFORMATION process{};
    error = start(wideFromUtf8(call.program), wideFromUtf8(call.commandLine), job, process);
    if (error == 0) return {RunResult::Kind::Finished, waitFor(process), {}, 0};
  }
  return {RunResult::Kind::CannotRun, -1, {}, error};
}
