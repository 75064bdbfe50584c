// Preloaded into fwstamp by the fault cases (POSIX only): makes one kind of
// stream call fail, named by the environment variable FAIL_IO:
//   reopen  fopen for update ("rb+")      seek   fseeko
//   write   fwrite                        flush  fflush of a file (the
//   close   fclose of a file opened for          buffer is dropped)
//           update (it is closed first)   image  allocation of the 2 MiB image
#include <dlfcn.h>
#include <stdio_ext.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/types.h>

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

}  // namespace

extern "C" {

FILE* fopen(const char* path, const char* mode) {
  static auto real = next<FILE* (*)(const char*, const char*)>("fopen");
  bool update = std::strcmp(mode, "rb+") == 0;
  if (update && failing("reopen")) {
    errno = EACCES;
    return nullptr;
  }
  FILE* f = real(path, mode);
  if (update) updated = f;
  return f;
}

int fseeko(FILE* f, off_t offset, int whence) {
  static auto real = next<int (*)(FILE*, off_t, int)>("fseeko");
  if (failing("seek")) {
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

void* malloc(size_t size) {
  if (size == 0x200000 && failing("image")) return nullptr;
  return __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
  if (n * size == 0x200000 && failing("image")) return nullptr;
  return __libc_calloc(n, size);
}

}  // extern "C"
