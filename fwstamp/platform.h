// What fwstamp needs of the platform: the HEX file, opened once, and the
// program's arguments and names as UTF-8 text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct HexFile {
  FILE* stream = nullptr;  // binary; nullptr when the file cannot be opened
  bool writable = false;   // opened for update, not only for reading
};

// Opens the file named by `name` (UTF-8 on Windows, bytes on POSIX) for the
// whole run: for update where that is allowed, else for reading. Anything
// but a regular file (a folder, a FIFO, a device) is not opened. Never
// blocks, never creates or truncates.
HexFile openHexFile(const char* name);

// Moves the stream to byte `pos` from the start, past 2 GiB too.
bool seekFile(FILE* stream, unsigned long long pos);

// Writes a file name (UTF-8 on Windows) to standard output so that it reads
// correctly where it goes: on a Windows console as characters, elsewhere
// as the bytes.
void printName(const char* name);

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
