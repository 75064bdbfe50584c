#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// O_NONBLOCK: opening a FIFO must not wait for a writer.
int openRegular(const char* name, int access) {
  int fd = ::open(name, access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

HexFile openHexFile(const char* name) {
  HexFile file;
  int fd = openRegular(name, O_RDWR);
  file.writable = fd >= 0;
  // Only a file we may not write is worth a second try for reading.
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS ||
                 errno == ETXTBSY))
    fd = openRegular(name, O_RDONLY);
  if (fd < 0) return {};
  file.stream = fdopen(fd, file.writable ? "rb+" : "rb");
  if (!file.stream) {
    ::close(fd);
    return {};
  }
  return file;
}

void printName(const char* name) { std::fputs(name, stdout); }

bool seekFile(FILE* stream, unsigned long long pos) {
  return fseeko(stream, static_cast<off_t>(pos), SEEK_SET) == 0;
}
