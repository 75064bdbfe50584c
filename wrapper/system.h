// What the wrapper needs of the platform besides the interpreter: its
// arguments, response files and standard error as UTF-8 text on Windows;
// bytes as they come on POSIX.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// Makes sure standard input, output and error are open (on the null
// device where they were closed), so that no file the wrapper opens takes
// their place.
void openStandardStreams();

// Ends the wrapper by `signal`, as the interpreter ended, with the signal's
// default action (POSIX); returns only where that does not end it.
void endBySignal(int signal);

// The system's own text for one of its error numbers.
std::string systemErrorText(unsigned long error);

// Writes UTF-8 text to standard error so that it reads correctly where it
// goes: on a Windows console as characters, elsewhere as the bytes.
void printError(const std::string& text);

#ifdef _WIN32
// The program's arguments, from the wide command line, as UTF-8.
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, wchar_t** argv);
  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};
#endif
