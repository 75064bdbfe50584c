// What fwstamp needs of the platform: the HEX file, opened once. Its
// arguments and names as UTF-8 text come from text.h.
#pragma once

#include <cstdio>
#include <optional>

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
  unsigned long error = 0;  // not opened: the system's error number, or
  bool notRegular = false;  // a folder, a FIFO, a device
};

// Opens the file named by `name` (UTF-8 on Windows, bytes on POSIX) for
// reading. Anything but a regular file (a folder, a FIFO, a device) is not
// opened. Never blocks, never creates, never writes.
HexFile openHexFile(const char* name);

// Whether this process may write the file, asked without opening it, so
// that a run that fails opens nothing for writing; when not,
// lastSystemError() says why.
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
  unsigned long error = 0;  // without Ok: the system's error number
  static UpdateFile notOpened(Status why, unsigned long error) {
    UpdateFile file;
    file.status = why;
    file.error = error;
    return file;
  }
};
UpdateFile openForUpdate(const char* name);

// What the file open on `stream` is now; nothing when the system cannot say.
std::optional<FileIdentity> currentIdentity(FILE* stream);

// Makes the pages of [p, p + n) present and writable at once where the
// system can (Linux 5.14 and later), rather than a fault a page as they are
// first written; their content stays as it is. Does nothing elsewhere.
void prefaultForWriting(void* p, size_t n);

// Moves the stream to byte `pos` from the start, past 2 GiB too.
bool seekFile(FILE* stream, unsigned long long pos);
