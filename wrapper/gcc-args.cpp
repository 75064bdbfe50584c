// The tool wrapper: runs the toolchain executable named after the wrapper
// with its response files flattened into the command line. Built twice:
// as toolshim, and with the link option as linkshim.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "arguments.h"
#include "interpreter.h"
#include "platform.h"
#include "tool-command.h"

#ifndef WRAPPER_LINK_OPTION
#define WRAPPER_LINK_OPTION 0
#endif

namespace {

int run(int argc, char** argv) {
  std::string toolCommand = resolveToolCommand(argc > 0 ? argv[0] : "");
  if (WRAPPER_LINK_OPTION) applyLinkOption(argc, argv, toolCommand);
  std::vector<std::string> argList;
  collectArguments(argc, argv, argList);
  const std::string commandLine = composeCommandLine(toolCommand, argList);
  std::fflush(stdout);
  return runThroughInterpreter(toolCommand, commandLine);
}

template <typename Run>
int reportingOutOfMemory(Run run) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    // The same report on every platform.
    std::fputs("Out of memory\n: Not enough space\n", stderr);
    return -1;
  }
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  return reportingOutOfMemory([&] {
    Utf8Arguments args(argc, argv);
    return run(args.argc(), args.argv());
  });
}
#else
int main(int argc, char** argv) {
  return reportingOutOfMemory([&] { return run(argc, argv); });
}
#endif
