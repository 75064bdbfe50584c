// What fwstamp needs of the platform: the HEX file, opened once, and the
// program's arguments and names as UTF-8 text.
#pragma once

#include <cstdio>

struct HexFile {
  FILE* stream = nullptr;  // binary; nullptr when the file cannot be opened
  bool writable = false;   // opened for update, not only for reading
};

// Opens the file named by `name` (UTF-8 on Windows, bytes on POSIX) for the
// whole run: for update where that is allowed, else for reading. Anything
// but a regular file (a folder, a FIFO, a device) is not opened. Never
// blocks, never creates or truncates.
HexFile openHexFile(const char* name);
