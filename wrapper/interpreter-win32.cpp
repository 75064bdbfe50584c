#include "interpreter.h"

#include <windows.h>

#include <cstdlib>

#include "interpreter-plan.h"
#include "system.h"
#include "text.h"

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
BOOL WINAPI keepRunning(DWORD type) {
  ConsoleEvent event = ConsoleEvent::Close;
  switch (type) {
    case CTRL_C_EVENT: event = ConsoleEvent::CtrlC; break;
    case CTRL_BREAK_EVENT: event = ConsoleEvent::CtrlBreak; break;
    case CTRL_LOGOFF_EVENT: event = ConsoleEvent::Logoff; break;
    case CTRL_SHUTDOWN_EVENT: event = ConsoleEvent::Shutdown; break;
    default: break;
  }
  return wrapperOutlives(event) ? TRUE : FALSE;
}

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

// The job as an attribute of the new process: in it from its creation
// (Windows 10 and later), so no moment exists at which the wrapper's end
// leaves it running. False where the system does not take the attribute.
class JobAttribute {
 public:
  explicit JobAttribute(HANDLE& job) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    list_ = static_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(HeapAlloc(GetProcessHeap(), 0, size));
    if (!list_ || !InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
      release();
      return;
    }
    initialized_ = true;
    if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_JOB_LIST, &job,
                                   sizeof job, nullptr, nullptr))
      release();
  }
  ~JobAttribute() { release(); }
  LPPROC_THREAD_ATTRIBUTE_LIST list() const { return list_; }

 private:
  void release() {
    if (initialized_) DeleteProcThreadAttributeList(list_);
    if (list_) HeapFree(GetProcessHeap(), 0, list_);
    list_ = nullptr;
    initialized_ = false;
  }
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool initialized_ = false;
};

static_assert(win32::kCreateSuspended == CREATE_SUSPENDED);
static_assert(win32::kExtendedStartupInfoPresent == EXTENDED_STARTUPINFO_PRESENT);
static_assert(win32::kCreateNoWindow == CREATE_NO_WINDOW);
static_assert(win32::kStartfUseStdHandles == STARTF_USESTDHANDLES);

// Starts a program with the wrapper's own standard handles, whatever the
// wrapper was started with, inside the job. 0 when started, else the error.
DWORD start(const std::wstring& program, std::wstring commandLine, HANDLE job,
            PROCESS_INFORMATION& process) {
  const JobAttribute attribute(job);
  const WindowsCreation creation =
      windowsCreation(GetConsoleWindow() != nullptr, job != nullptr, attribute.list() != nullptr);
  const CreateProcessArguments arguments = createProcessArguments(creation);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = arguments.jobAttribute ? sizeof startup : sizeof startup.StartupInfo;
  startup.StartupInfo.dwFlags = arguments.startupFlags;
  if (arguments.startupFlags & STARTF_USESTDHANDLES) {
    startup.StartupInfo.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.StartupInfo.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.StartupInfo.hStdError = inheritable(STD_ERROR_HANDLE);
  }
  if (arguments.jobAttribute) startup.lpAttributeList = attribute.list();
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                      arguments.inheritHandles ? TRUE : FALSE, arguments.creationFlags,
                      nullptr, nullptr, &startup.StartupInfo, &process))
    return GetLastError();
#ifdef WRAPPER_DIES_AT_CREATION
  // A test build's wrapper ends the moment the interpreter exists.
  TerminateProcess(GetCurrentProcess(), 1);
#endif
  if (arguments.creationFlags & CREATE_SUSPENDED) {
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
  }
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

RunResult runThroughInterpreter(const Command& command, FILE* show) {
  // The system's own rule for NoDefaultCurrentDirectoryInExePath, asked
  // for a name without a folder.
  const WindowsEnvironment environment{utf8FromWide(environmentVariable(L"COMSPEC")),
                                       utf8FromWide(environmentVariable(L"PATH")),
                                       utf8FromWide(systemFolder()),
                                       !NeedCurrentDirectoryForExePathW(L"tool.exe")};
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
    if (show) {
      writeText(show, call.commandLine + "\n");
      std::fflush(show);
    }
    PROCESS_INFORMATION process{};
    error = start(wideFromUtf8(call.program), wideFromUtf8(call.commandLine), job, process);
    if (error == 0) return {RunResult::Kind::Finished, waitFor(process), {}, 0};
  }
  return {RunResult::Kind::CannotRun, -1, {}, error};
}
