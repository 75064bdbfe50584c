// What fwstamp needs of the platform: the HEX file, opened once, and the
// program's arguments and names as UTF-8 text.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "content-digest.h"

// What the file was when it was loaded: the same file (device and file
// number) with the same size, modification time and change time is taken as
// unchanged. A writer can put the modification time back (touch -r, cp -p,
// SetFileTime), not the change time; but the change time also moves without
// a write to the bytes (an overlay's copy-up, chmod), so where only it
// differs, the content decides (insert.h).
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long file = 0;
  unsigned long long size = 0;
  long long modified = 0;  // in the platform's finest unit
  long long changed = 0;   // the same
  bool operator==(const FileIdentity&) const = default;
};

struct HexFile {
  FILE* stream = nullptr;  // binary, for reading; nullptr when it cannot be opened
  FileIdentity identity;
  // The bytes the loader read of it, given once it has loaded; without
  // them a file whose change time moved is taken as changed.
  std::optional<ContentDigest> content;
};

// Opens the file named by `name` (UTF-8 on Windows, bytes on POSIX) for
// reading. Anything but a regular file (a folder, a FIFO, a device) is not
// opened. Never blocks, never creates, never writes.
HexFile openHexFile(const char* name);

// Whether this process may write the file, asked without opening it, so
// that a run that fails opens nothing for writing.
bool mayWrite(const char* name);

// Whether the system's error for a refused open (errno, or GetLastError() on
// Windows) says the file may not be written, rather than that it is gone or
// changed meanwhile: the first is "Cannot open out file", the second
// "Cannot write out file".
bool refusedForPermission(unsigned long error);

// Opens the file for update, for the one write of the stamp, with what it
// is now; else says why not: refused (NotWritable) or gone (Gone).
struct UpdateFile {
  enum class Status { Ok, NotWritable, Gone };
  Status status = Status::Gone;
  FILE* stream = nullptr;  // binary, for update; only with Ok
  FileIdentity identity;   // only with Ok
  static UpdateFile notOpened(Status why) {
    UpdateFile file;
    file.status = why;
    return file;
  }
};
UpdateFile openForUpdate(const char* name);

// Makes sure standard input, output and error are open (on the null
// device where they were closed), so that no file the program opens takes
// their place and receives what is printed.
void openStandardStreams();

// Moves the stream to byte `pos` from the start, past 2 GiB too.
bool seekFile(FILE* stream, unsigned long long pos);

// Writes a file name (UTF-8 on Windows) to `stream` (standard output or
// error) so that it reads correctly where it goes: on a Windows console as
// characters, to a file or a pipe on Windows as UTF-8 with an unpaired
// surrogate shown as U+FFFD, on POSIX as the bytes.
void printName(FILE* stream, const char* name);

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
