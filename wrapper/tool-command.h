// Derives the executable a wrapper runs from the name it was started by.
#pragma once

#include <string>

// The invocation name, lower-cased (A-Z only), cut at its first
// "-wrapper.exe", followed by ".exe" and one blank.
std::string resolveToolCommand(const char* invocationName);

// When the wrapper's name (argument 0) holds "-wrapper.exe", with at least
// two arguments and argument 1 exactly "--use-gcc-to-link":
// blanks argument 1 in place and makes toolCommand name the toolchain's gcc
// driver by replacing the last two characters of the cut name with "gcc".
// Started by a name without the marker, the wrapper runs itself by its full
// name, and that second start applies the option.
void applyLinkOption(int argc, char** argv, std::string& toolCommand);
