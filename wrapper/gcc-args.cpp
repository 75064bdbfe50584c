// The tool wrapper: runs the toolchain executable named after the wrapper
// with its response files flattened into the command line. Built twice:
// as toolshim, and with the link option as linkshim. Every failure is
// reported here, once.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "interpreter.h"
#include "own-name.h"
#include "system.h"
#include "text.h"
#include "tool-command.h"

#ifndef WRAPPER_LINK_OPTION
#define WRAPPER_LINK_OPTION 0
#endif

namespace {

int run(int argc, char** argv) {
  const std::string invocationName = argc > 0 ? argv[0] : "";
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // By its own name it stands in for nothing (it would run itself).
  if (const auto own = ownName(invocationName))
    return answerByOwnName(*own, arguments, WRAPPER_LINK_OPTION, stdout, stderr);
  const ExeSuffix platform = programSuffix();
  const Forwarding forwarding = forwardingFrom(std::getenv("FWTOOLS_UNQUOTED_ARGUMENTS"));
  std::string executable = toolExecutable(invocationName, platform);
  if (WRAPPER_LINK_OPTION) applyLinkOption(invocationName, arguments, executable, forwarding);
  const Command command{std::move(executable),
                        collectArguments(arguments, lineSplit(forwarding, platform)), forwarding};
  std::fflush(stdout);
  const bool show = environmentFlag(std::getenv("FWTOOLS_SHOW_COMMAND"));
  const RunResult result = runThroughInterpreter(command, show ? stderr : nullptr);
  if (result.kind == RunResult::Kind::Finished) {
    // Ended by a signal, the wrapper ends by it too, as a shell's child
    // would: a shell loop stops at Ctrl-C only then.
    if (result.signal != 0) endBySignal(result.signal);
    return result.status;
  }
  writeText(stderr, failureLine(result, systemErrorText(result.systemError)));
  return result.status;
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
  openStandardStreams();
  return reportingOutOfMemory([&] {
    Utf8Arguments args(argc, argv);
    return run(args.argc(), args.argv());
  });
}
#else
int main(int argc, char** argv) {
  openStandardStreams();
  return reportingOutOfMemory([&] { return run(argc, argv); });
}
#endif
