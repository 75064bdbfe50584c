// Collecting the forwarded arguments and composing the command line.
#pragma once

#include <string>
#include <vector>

// Arguments 1 onwards in order; each "@file" argument is replaced by the
// lines of that file.
void collectArguments(int argc, char** argv, std::vector<std::string>& argList);

// Appends one argument per line of the file: the line break (LF, or CR LF)
// is dropped, a line is cut at a NUL byte, and empty lines are skipped.
// A file that cannot be opened adds nothing.
void readResponseFile(const char* fileName, std::vector<std::string>& argList);

// toolCommand, then each argument text followed by one blank.
std::string composeCommandLine(const std::string& toolCommand,
                               const std::vector<std::string>& argList);
