// Derives the executable a wrapper runs from the name it was started by.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The invocation name, lower-cased (A-Z only), cut at its first
// "-wrapper.exe", followed by ".exe".
std::string toolExecutable(std::string_view invocationName);

// When the wrapper's name holds "-wrapper.exe", with at least two arguments
// (after argument 0) and the first exactly "--use-gcc-to-link": blanks that
// argument and makes `executable` name the toolchain's gcc driver by
// replacing the last two characters of the cut name with "gcc". Started by
// a name without the marker, the wrapper runs itself by its full name, and
// that second start applies the option.
void applyLinkOption(std::string_view invocationName, std::vector<std::string>& arguments,
                     std::string& executable);
