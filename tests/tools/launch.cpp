// Starts a program the way a Windows build tool does, for the end-to-end
// cases under Wine (which otherwise hands a program its full path as
// argument 0 and takes COMSPEC from its own registry):
//
//   launch.exe [--cmd] [VAR=VALUE]... -- NAME [ARGS]...
//
// sets the variables, then runs NAME with ARGS by CreateProcess with NAME
// as written (so argument 0 is NAME), or with --cmd through "cmd.exe /c".
// Ends with the program's exit status.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Quotes an argument the way the C runtime splits it again.
std::string quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
    } else {
      if (c == '"') out.append(backslashes + 1, '\\');
      backslashes = 0;
    }
    out += c;
  }
  out.append(backslashes, '\\');
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  bool viaCmd = false;
  if (i < argc && std::strcmp(argv[i], "--cmd") == 0) {
    viaCmd = true;
    ++i;
  }
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    std::string assignment = argv[i];
    size_t eq = assignment.find('=');
    if (eq == std::string::npos) continue;
    SetEnvironmentVariableA(assignment.substr(0, eq).c_str(),
                            assignment.substr(eq + 1).c_str());
  }
  if (++i >= argc) {
    std::fprintf(stderr, "launch: no program\n");
    return 2;
  }
  std::string commandLine = viaCmd ? std::string("cmd.exe /c ") + argv[i] : quote(argv[i]);
  for (++i; i < argc; ++i) commandLine += " " + quote(argv[i]);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                      nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "launch: cannot start %s (error %lu)\n",
                 commandLine.c_str(), GetLastError());
    return 2;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
