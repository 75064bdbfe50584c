// What the wrapper needs of the platform besides the interpreter: its
// arguments, response files and standard error as UTF-8 text on Windows;
// bytes as they come on POSIX.
#pragma once

#include <optional>
#include <string>

#include "text.h"  // systemErrorText
#include "tool-command.h"

// The whole file named by `name`, or nothing when it cannot be opened or
// read to its end (missing, a folder, locked, a read error). Throws
// std::bad_alloc when memory runs out, the system's included.
std::optional<std::string> readWholeFile(const std::string& name);

// Response-file text without a byte-order mark, as UTF-8: on Windows the
// bytes themselves when they are valid UTF-8, else decoded from the
// system's legacy code page (older tools write that); on POSIX unchanged.
std::string unmarkedTextToUtf8(std::string bytes);

// How the platform names its programs: with ".exe" (Windows) or without.
ExeSuffix programSuffix();

// Ends the wrapper by `signal`, as the interpreter ended, with the signal's
// default action (POSIX); returns only where that does not end it.
void endBySignal(int signal);

