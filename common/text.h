// What both programs need at their edges: the standard streams opened, text
// written so that it reads correctly where it goes, and on Windows the wide
// text of the system as UTF-8. The two programs build this folder each; they
// share no data at run time.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Makes sure standard input, output and error are open (on the null device
// where they were closed), so that no file a program opens takes their
// place and receives what is printed.
void openStandardStreams();

// The system's own words, as UTF-8, for one of its error numbers (errno;
// GetLastError() on Windows), without a last full stop.
std::string systemErrorText(unsigned long error);

// The error number the system's last failed call left (errno; GetLastError()
// on Windows): to be taken at once, before another call changes it.
unsigned long lastSystemError();

// Writes UTF-8 text to `stream` (standard output or error): on a Windows
// console as characters, whatever its code page (line ends as CR LF); to a
// file or a pipe on Windows as UTF-8, an unpaired surrogate shown as U+FFFD;
// on POSIX as the bytes.
void writeText(FILE* stream, std::string_view utf8);

#ifdef _WIN32
// Both ways without loss: an unpaired surrogate in a name or an argument
// keeps its own form (wtf8.h), so the file or argument named is that one.
std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);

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
