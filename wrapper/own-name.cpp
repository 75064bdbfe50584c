/*
 * Decides from the invocation name whether the wrapper was started as itself rather than under a
 * tool's name, and if so answers its arguments instead of running anything. The name ownName
 * returns is the `name` that answerByOwnName prints in its messages.
 */
#include "own-name.h"

#include "tool-command.h"

std::optional<std::string> ownName(std::string_view invocationName) {
  std::string name = lowerCasedFileName(invocationName);
  // The name is lowered first, so "TOOLSHIM.EXE" loses its suffix too; only one ".exe" is taken
  // off, so "toolshim.exe.exe" is refused.
  if (name.ends_with(".exe")) name.resize(name.size() - 4);
  if (name == "toolshim" || name == "linkshim") return name;
  return std::nullopt;
}

int answerByOwnName(const std::string& name, const std::vector<std::string>& arguments,
                    bool linkOption, FILE* out, FILE* err) {
  const char* version = FWTOOLS_VERSION;
  // Only a lone argument is read: with none, or with "--version --help", `first` is empty and the
  // usage line with status 2 follows.
  const std::string first = arguments.size() == 1 ? arguments[0] : "";
  if (first == "--version") {
    std::fprintf(out, "%s %s\n", name.c_str(), version);
    return 0;
  }
  // Every other lone argument, "--Help" included, is a usage error.
  if (first != "--help" && first != "-h") {
    std::fprintf(err,
                 "%s stands in for a toolchain program only when installed under that "
                 "program's name with \"-wrapper\" (see %s --help)\n",
                 name.c_str(), name.c_str());
    return 2;
  }
  std::fprintf(out,
               "%s %s: stands in for a GNU toolchain program, passing each of its arguments on\n"
               "exactly and replacing each @file argument by the arguments of the file's lines.\n"
               "\n"
               "Install a copy beside the program under the program's name with \"-wrapper\"\n"
               "before \".exe\" (Windows) or at the end (Linux), and call it where the build\n"
               "called the program:\n"
               "  xyz-elf-ld.exe  ->  xyz-elf-ld-wrapper.exe\n"
               "  xyz-elf-ld      ->  xyz-elf-ld-wrapper\n",
               name.c_str(), version);
  // The gcc paragraph is added only where the caller says the link option applies.
  if (linkOption)
    std::fprintf(out,
                 "With --use-gcc-to-link first (and at least one more argument), it runs the\n"
                 "toolchain's gcc driver instead: xyz-elf-ld-wrapper runs xyz-elf-gcc.\n");
  std::fprintf(out,
               "\n"
               "Environment: FWTOOLS_UNQUOTED_ARGUMENTS=1 forwards each text unquoted, for the\n"
               "interpreter to parse again, as version 1 did; FWTOOLS_SHOW_COMMAND=1 writes what\n"
               "is started, with its command line, to standard error first.\n");
  return 0;
}
