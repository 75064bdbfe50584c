// Preloaded into fwstamp by the fault cases (POSIX only): makes one kind of
// stream call fail, named by the environment variable FAIL_IO:
//   reopen  the check for write access and opening for update (O_RDWR): a
//           file the process may not write
//   update  opening for update only: a file that became unwritable after
//           the check                     seek   fseeko
//   write   fwrite                        flush  fflush of a file (the
//   close   fclose of a file opened for          buffer is dropped)
//           update (it is closed first)   image  allocation of the 2 MiB image
//   read    the first fread of a file brings 256 bytes at most, the second
//           fails (an I/O error), as a failing disk does midway
//   wait    waitpid (in the wrappers)
//   read-rsp  read(2) of a file named *.rsp (the wrappers' response files):
//           the first brings 8 bytes at most, the second fails (EIO)
//   replace after the first fread, renames the file named by FAIL_IO_SOURCE
//           over the one named by FAIL_IO_TARGET, as an atomic write does
//   remove  after the first fread, deletes the file named by FAIL_IO_TARGET
//   rewrite after the first fread, writes the first byte of the file named
//           by FAIL_IO_TARGET again, in place, as a generator rewriting it does
//           (FAIL_IO_BYTE, when set, is written instead: the same size, other
//           bytes)
//   rewrite-keeping-times  the same, then puts the file's access and
//           modification times back, as touch -r and cp -p do
//   append-keeping-times  after the first fread, appends a line to the file
//           named by FAIL_IO_TARGET and puts its times back: the first bytes
//           are those read, the size is not
//   append-whole-seconds  the file's times read in whole seconds (fstat), as
//           a file system with coarse times keeps them; the load starts at
//           the start of a second, the file written again as it is just
//           before, and after the first fread a line is
//           appended to the file named by FAIL_IO_TARGET, its times put
//           back: within that second only the size tells
//   append-before-the-write  fails nothing: when fwstamp looks at the file
//           opened for update just before its write (fstat of that stream),
//           appends a line to the file named by FAIL_IO_TARGET first, as a
//           writer at work at that moment does
//   rewrite-same-second  the same within one second of the file clock:
//           the file is written once more as it is opened for reading, at
//           the start of a second, so that both writes fall in that second
//   seek-update  fseeko of the stream opened for update only: the seek to
//           the header record
//   read-and-error  the first fread brings its data and sets the error
//           flag too, as a read that fails midway through a block does
//   hold-spawn  fails nothing: the clone that starts the wrappers'
//           interpreter stops the process (SIGSTOP) once the child exists,
//           so that a test can act at that very moment
//   key-before-spawn  fails nothing: a SIGINT to the process when the
//           wrappers ask for their process group, after their handlers are
//           set and before the interpreter exists, as a Ctrl-C typed at that
//           moment reaches the wrapper alone; once (FAIL_IO is then unset)
//   trace   fails nothing: appends a line to the file named by FAIL_IO_LOG
//           for each open ("open PATH r" or "open PATH rw") and each fread
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <stdio_ext.h>

#include <cstdarg>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t n, size_t size);

namespace {

bool failing(const char* what) {
  const char* value = std::getenv("FAIL_IO");
  return value && std::strcmp(value, what) == 0;
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

FILE* updated = nullptr;  // the stream opened for update
int responseFileReads[1024];  // read-rsp: 1 + reads so far of a *.rsp descriptor

// The library's own opens, past its open() and its faults.
int realOpen(const char* path, int flags, mode_t mode = 0) {
  static auto real = next<int (*)(const char*, int, ...)>("open");
  return real(path, flags, mode);
}

void trace(const char* format, const char* a = "", const char* b = "") {
  const int fd = realOpen(std::getenv("FAIL_IO_LOG"), O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return;
  dprintf(fd, format, a, b);
  close(fd);
}
int readCalls = 0;

timespec coarseNow() {
  timespec now;
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

// Writes the first byte of the file named by FAIL_IO_TARGET again, in place.
// With `afterATick`, first waits until the file clock (which ticks every few
// milliseconds) has moved past the file's change time, or a write in the
// same tick would leave it as it was; with `keepTimes`, puts the access and
// modification times back afterwards; with `append`, adds a line at the end
// instead.
void rewriteTarget(bool afterATick, bool keepTimes, bool append = false) {
  const int fd = realOpen(std::getenv("FAIL_IO_TARGET"), O_RDWR);
  if (fd < 0) return;
  struct stat before {};
  fstat(fd, &before);
  timespec now = coarseNow();
  while (afterATick && (now.tv_sec < before.st_ctim.tv_sec ||
                        (now.tv_sec == before.st_ctim.tv_sec &&
                         now.tv_nsec <= before.st_ctim.tv_nsec))) {
    usleep(1000);
    now = coarseNow();
  }
  char first;
  const char* other = std::getenv("FAIL_IO_BYTE");
  constexpr char line[] = ":00000001FF\n";
  if (append)
    pwrite(fd, line, sizeof line - 1, before.st_size);
  else if (pread(fd, &first, 1, 0) == 1)
    pwrite(fd, other ? other : &first, 1, 0);
  if (keepTimes) {
    const timespec times[2] = {before.st_atim, before.st_mtim};
    futimens(fd, times);
  }
  close(fd);
}

template <typename Open>
int openFile(const char* name, const char* path, int flags, va_list ap) {
  static auto real = next<Open>(name);
  mode_t mode = (flags & O_CREAT) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
  if ((flags & O_ACCMODE) == O_RDWR && (failing("reopen") || failing("update"))) {
    errno = EACCES;
    return -1;
  }
  if (failing("trace"))
    trace("open %s %s\n", path, (flags & O_ACCMODE) == O_RDONLY ? "r" : "rw");
  static bool sameSecondStarted = false;
  const bool wholeSeconds = failing("append-whole-seconds");
  if ((failing("rewrite-same-second") || wholeSeconds) && !sameSecondStarted &&
      (flags & O_ACCMODE) == O_RDONLY && std::strcmp(path, std::getenv("FAIL_IO_TARGET")) == 0) {
    sameSecondStarted = true;
    const time_t second = coarseNow().tv_sec;
    while (coarseNow().tv_sec == second) usleep(1000);
    rewriteTarget(false, false);  // its times now in this second
  }
  const int fd = real(path, flags, mode);
  const size_t length = std::strlen(path);
  if (fd >= 0 && fd < 1024 && failing("read-rsp"))
    responseFileReads[fd] = length > 4 && std::strcmp(path + length - 4, ".rsp") == 0 ? 1 : 0;
  return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  int fd = openFile<int (*)(const char*, int, ...)>("open", path, flags, ap);
  va_end(ap);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  int fd = openFile<int (*)(const char*, int, ...)>("open64", path, flags, ap);
  va_end(ap);
  return fd;
}

FILE* fdopen(int fd, const char* mode) {
  static auto real = next<FILE* (*)(int, const char*)>("fdopen");
  FILE* f = real(fd, mode);
  if (std::strcmp(mode, "rb+") == 0) updated = f;
  return f;
}

ssize_t read(int fd, void* p, size_t n) {
  static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
  if (fd >= 0 && fd < 1024 && responseFileReads[fd] > 0) {
    if (responseFileReads[fd]++ == 1) return real(fd, p, n < 8 ? n : 8);
    responseFileReads[fd] = 0;  // the number may be reused for anything
    errno = EIO;
    return -1;
  }
  return real(fd, p, n);
}

size_t fread(void* p, size_t size, size_t n, FILE* f) {
  static auto real = next<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
  if (f == stdin) return real(p, size, n, f);
  ++readCalls;
  if (failing("read") && readCalls == 1 && size * n > 256) n = 256 / size;
  if (failing("read") && readCalls == 2) {
    f->_flags |= _IO_ERR_SEEN;
    errno = EIO;
    return 0;
  }
  size_t got = real(p, size, n, f);
  if (failing("read-and-error") && readCalls == 1) {
    f->_flags |= _IO_ERR_SEEN;
    errno = EIO;
  }
  if (failing("replace") && readCalls == 1)
    std::rename(std::getenv("FAIL_IO_SOURCE"), std::getenv("FAIL_IO_TARGET"));
  if (failing("remove") && readCalls == 1) std::remove(std::getenv("FAIL_IO_TARGET"));
  const bool keepTimes = failing("rewrite-keeping-times");
  const bool sameSecond = failing("rewrite-same-second");
  if ((failing("rewrite") || keepTimes || sameSecond) && readCalls == 1)
    rewriteTarget(keepTimes || sameSecond, keepTimes);
  if (failing("append-keeping-times") && readCalls == 1) rewriteTarget(true, true, true);
  if (failing("append-whole-seconds") && readCalls == 1) rewriteTarget(false, true, true);
  if (failing("trace")) trace("fread\n");
  return got;
}

int fseeko(FILE* f, off_t offset, int whence) {
  static auto real = next<int (*)(FILE*, off_t, int)>("fseeko");
  if (failing("seek") || (failing("seek-update") && f == updated)) {
    errno = EIO;
    return -1;
  }
  return real(f, offset, whence);
}

size_t fwrite(const void* p, size_t size, size_t n, FILE* f) {
  static auto real = next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
  if (f != stdout && f != stderr && failing("write")) {
    errno = ENOSPC;
    return 0;
  }
  return real(p, size, n, f);
}

int fflush(FILE* f) {
  static auto real = next<int (*)(FILE*)>("fflush");
  if (f && f == updated && failing("flush")) {
    __fpurge(f);
    errno = ENOSPC;
    return EOF;
  }
  return real(f);
}

int fclose(FILE* f) {
  static auto real = next<int (*)(FILE*)>("fclose");
  bool fail = f == updated && failing("close");
  if (f == updated) updated = nullptr;
  int result = real(f);
  if (fail) {
    errno = EIO;
    return EOF;
  }
  return result;
}

int faccessat(int dirfd, const char* path, int mode, int flags) {
  static auto real = next<int (*)(int, const char*, int, int)>("faccessat");
  if ((mode & W_OK) && failing("reopen")) {
    errno = EACCES;
    return -1;
  }
  return real(dirfd, path, mode, flags);
}

int fstat(int fd, struct stat* st) {
  static auto real = next<int (*)(int, struct stat*)>("fstat");
  static bool appended = false;
  if (!appended && updated && fd == fileno(updated) && failing("append-before-the-write")) {
    appended = true;
    rewriteTarget(true, false, true);
  }
  const int result = real(fd, st);
  if (result == 0 && failing("append-whole-seconds"))
    st->st_atim.tv_nsec = st->st_mtim.tv_nsec = st->st_ctim.tv_nsec = 0;
  return result;
}

pid_t getpgrp() {
  static auto real = next<pid_t (*)()>("getpgrp");
  if (failing("key-before-spawn")) {
    unsetenv("FAIL_IO");
    raise(SIGINT);
  }
  return real();
}

pid_t waitpid(pid_t pid, int* status, int options) {
  static auto real = next<pid_t (*)(pid_t, int*, int)>("waitpid");
  if (failing("wait")) {
    real(pid, status, options);  // no zombie left behind
    errno = ECHILD;
    return -1;
  }
  return real(pid, status, options);
}

// hold-spawn: the real call, then the stop. The wrappers start the
// interpreter with a vfork-like clone (CLONE_VFORK), which returns once the
// child runs its program; their watch is a clone without it.
int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
  static auto real = next<int (*)(int (*)(void*), void*, int, void*, ...)>("clone");
  va_list more;
  va_start(more, arg);
  void* parentTid = va_arg(more, void*);
  void* tls = va_arg(more, void*);
  void* childTid = va_arg(more, void*);
  va_end(more);
  const int pid = real(fn, stack, flags, arg, parentTid, tls, childTid);
  if ((flags & CLONE_VFORK) && failing("hold-spawn")) raise(SIGSTOP);
  return pid;
}

void* malloc(size_t size) {
  if (size == 0x200000 && failing("image")) return nullptr;
  return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
  if (n * size == 0x200000 && failing("image")) return nullptr;
  return __libc_calloc(n, size);
}

}  // extern "C"
