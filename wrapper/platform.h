// What the wrapper needs of the platform besides the interpreter: its
// arguments, response files and standard error as UTF-8 text on Windows;
// bytes as they come on POSIX.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

enum class ReadStatus { Ok, CannotRead, OutOfMemory };

// The whole file named by `name`, or why not: a file that cannot be opened
// or read to its end (missing, a folder, locked, a read error) is
// CannotRead, and `bytes` then holds nothing of it.
ReadStatus readWholeFile(const std::string& name, std::string& bytes);

// Response-file text without a byte-order mark, as UTF-8: on Windows the
// bytes themselves when they are valid UTF-8, else decoded from the
// system's legacy code page (older tools write that); on POSIX unchanged.
std::string unmarkedTextToUtf8(std::string bytes);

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
