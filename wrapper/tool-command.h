// Derives the executable a wrapper runs from the name it was started by.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command.h"

// Whether the platform's programs end in ".exe" (Windows), or carry no
// extension (POSIX toolchains name theirs so).
enum class ExeSuffix { Windows, Posix };

// The invocation name, lower-cased (A-Z only; on Windows, where the case of a
// path does not matter; on POSIX the name keeps its case), cut at its first
// "-wrapper.exe" (found in any case), followed by ".exe". A name that ends in
// "-wrapper" with no extension (as make and cmd.exe users write it) is taken as
// if ".exe" followed: cut there, followed by ".exe" on Windows and by nothing
// on POSIX. Any other name is used whole, followed by ".exe".
std::string toolExecutable(std::string_view invocationName,
                           ExeSuffix suffix = ExeSuffix::Windows);

// A path's last part (after its last \, / or :), lower-cased as above
// (A-Z only): a program's file name, for comparing in any case.
std::string lowerCasedFileName(std::string_view path);

// When the wrapper's name holds "-wrapper.exe" or ends in "-wrapper", with at
// least two arguments (after argument 0) and the first exactly
// "--use-gcc-to-link": removes that argument (the unquoted forwarding blanks
// it, and its blanks give the tool no argument either) and makes `executable` name the toolchain's gcc driver by
// replacing the last two characters of the cut name with "gcc". Started by
// any other name, the wrapper runs itself by its full name, and that second
// start applies the option.
void applyLinkOption(std::string_view invocationName, std::vector<std::string>& arguments,
                     std::string& executable, Forwarding forwarding);
