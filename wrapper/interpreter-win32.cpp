#include "interpreter.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "quoting.h"

namespace {

std::string errorText(DWORD error) {
  char* text = nullptr;
  DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER |
                               FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, error, 0, reinterpret_cast<char*>(&text),
                           0, nullptr);
  std::string result = n ? std::string(text, n) : "error " + std::to_string(error);
  LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                             result.back() == ' ' || result.back() == '.'))
    result.pop_back();
  return result;
}

// 0 when started, else the error code.
DWORD start(const std::string& program, const std::string& line,
            PROCESS_INFORMATION& process) {
  // "program" /c line, as the interpreter expects to see its own command line.
  std::string commandLine = "\"" + program + "\" /c " + line;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr,
                     TRUE, 0, nullptr, nullptr, &startup, &process))
    return 0;
  return GetLastError();
}

bool startsNot(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
         error == ERROR_ACCESS_DENIED || error == ERROR_BAD_EXE_FORMAT;
}

}  // namespace

int runThroughInterpreter(const std::string& toolCommand,
                          const std::string& commandLine) {
  const std::string line = cmdCommandLine(toolCommand, commandLine);
  PROCESS_INFORMATION process{};
  DWORD error = ERROR_FILE_NOT_FOUND;
  const char* comspec = std::getenv("COMSPEC");
  if (comspec && *comspec) error = start(comspec, line, process);
  if (error != 0 && startsNot(error)) {
    char path[MAX_PATH];
    DWORD n = SearchPathA(nullptr, "cmd.exe", nullptr, MAX_PATH, path, nullptr);
    if (n == 0)
      error = GetLastError() ? GetLastError() : ERROR_FILE_NOT_FOUND;
    else if (n >= MAX_PATH)
      error = ERROR_FILENAME_EXCED_RANGE;
    else
      error = start(path, line, process);
  }
  if (error != 0) {
    std::fprintf(stderr, "Cannot run the command interpreter: %s\n",
                 errorText(error).c_str());
    return -1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(status);
}
