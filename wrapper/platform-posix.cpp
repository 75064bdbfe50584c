/*
 * Reads response files whole with plain system calls and passes text and errors on as bytes.
 */
#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

ReadStatus readWholeFile(const std::string& name, std::string& bytes) {
  bytes.clear();
  // O_NOCTTY keeps a terminal device, if named, from becoming the controlling terminal.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno == ENOMEM ? ReadStatus::OutOfMemory : ReadStatus::CannotRead;
  ReadStatus status = ReadStatus::Ok;
  try {
    struct stat st;
    // A size is only a hint: a zero-size or non-regular file is still read to its end below.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
      bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n == 0) break;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = errno == ENOMEM ? ReadStatus::OutOfMemory : ReadStatus::CannotRead;
        break;
      }
      bytes.append(buf, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    status = ReadStatus::OutOfMemory;
  }
  ::close(fd);
  // A failed read drops what was read, so the caller never sees part of a file.
  if (status != ReadStatus::Ok) bytes.clear();
  return status;
}

std::string unmarkedTextToUtf8(std::string bytes) { return bytes; }

void printError(const std::string& text) { std::fputs(text.c_str(), stderr); }
