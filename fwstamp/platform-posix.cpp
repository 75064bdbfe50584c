/*
 * Opens files only when they are regular, wraps the descriptor in a stdio stream and takes a
 * FileIdentity from it: device, inode, size, and modification and change times in nanoseconds.
 * openHexFile and openForUpdate both go through openRegular and identityOf, so the identity comes
 * from the same descriptor that the stream then uses. currentIdentity takes the same snapshot
 * again from an open stream. Failures carry lastSystemError for the caller.
 */
#include "platform.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include <cerrno>

#include "text.h"

namespace {

FileIdentity identityOf(const struct stat& st) {
  FileIdentity id;
  id.device = static_cast<unsigned long long>(st.st_dev);
  id.file = static_cast<unsigned long long>(st.st_ino);
  id.size = static_cast<unsigned long long>(st.st_size);
  // Seconds × 10^9 plus the nanosecond part keeps sub-second differences in one number.
  id.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  id.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return id;
}

// O_NONBLOCK: opening a FIFO must not wait for a writer. Anything but a
// regular file: -1 with errno EISDIR for a folder, else 0 (`notRegular`).
int openRegular(const char* name, int access, struct stat& st, bool* notRegular = nullptr) {
  int fd = ::open(name, access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    // errno is set after close(), which could otherwise change it.
    errno = folder ? EISDIR : EINVAL;
    if (notRegular && !folder) *notRegular = true;
    return -1;
  }
  // Blocking mode comes back once the file is known to be regular, so stdio reads and writes wait
  // as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

bool refusedForPermission(unsigned long error) {
  // These errors mean permission or a read-only or busy file; openForUpdate maps them to
  // NotWritable and any other error to Gone.
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

HexFile openHexFile(const char* name) {
  struct stat st;
  HexFile failed;
  const int fd = openRegular(name, O_RDONLY, st, &failed.notRegular);
  if (fd < 0) {
    failed.error = lastSystemError();
    return failed;
  }
  // Until fdopen succeeds the descriptor is still ours to close; after that, fclose of the stream
  // closes it.
  FILE* stream = fdopen(fd, "rb");
  if (!stream) {
    failed.error = lastSystemError();
    ::close(fd);
    return failed;
  }
  return {stream, identityOf(st), std::nullopt};
}

bool mayWrite(const char* name) {
  // Only a permission refusal answers false; a missing file or another error answers true and
  // leaves the outcome to the later open.
  return faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) == 0 || !refusedForPermission(static_cast<unsigned long>(errno));
}

UpdateFile openForUpdate(const char* name) {
  struct stat st;
  const int fd = openRegular(name, O_RDWR, st);
  if (fd < 0) {
    const unsigned long error = lastSystemError();
    return UpdateFile::notOpened(refusedForPermission(error) ? UpdateFile::Status::NotWritable
                                                             : UpdateFile::Status::Gone,
                                 error);
  }
  FILE* stream = fdopen(fd, "rb+");
  if (!stream) {
    const unsigned long error = lastSystemError();
    ::close(fd);
    return UpdateFile::notOpened(UpdateFile::Status::Gone, error);
  }
  return {UpdateFile::Status::Ok, stream, identityOf(st)};
}

std::optional<FileIdentity> currentIdentity(FILE* stream) {
  struct stat st;
  if (fstat(fileno(stream), &st) != 0) return std::nullopt;
  return identityOf(st);
}

bool seekFile(FILE* stream, unsigned long long pos) {
  // fseeko with off_t reaches offsets beyond what a long can hold.
  return fseeko(stream, static_cast<off_t>(pos), SEEK_SET) == 0;
}

void prefaultForWriting(void* p, size_t n) {
#ifdef __linux__
  // MADV_POPULATE_WRITE; a kernel without it says EINVAL, and the pages
  // then come as they are written.
  constexpr int kPopulateWrite = 23;
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
  // The range is widened to whole pages: p = 0x1010 and n = 0x20 with 0x1000 pages give
  // 0x1000..0x2000.
  const uintptr_t end = (reinterpret_cast<uintptr_t>(p) + n + page - 1) & ~(page - 1);
  madvise(reinterpret_cast<void*>(start), end - start, kPopulateWrite);
#else
  (void)p;
  (void)n;
#endif
}
