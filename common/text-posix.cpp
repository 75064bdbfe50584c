/*
 * POSIX side of text.h: closed standard descriptors refilled with /dev/null, errno worded by
 * strerror, and text written as its bytes.
 */
#include "text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

void openStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // Open descriptors, and fcntl failures other than EBADF, are left alone.
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor: this one.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) ::close(null);
  }
}

std::string systemErrorText(unsigned long error) {
  return std::strerror(static_cast<int>(error));
}

unsigned long lastSystemError() { return static_cast<unsigned long>(errno); }

void writeText(FILE* stream, std::string_view utf8) { std::fwrite(utf8.data(), 1, utf8.size(), stream); }
