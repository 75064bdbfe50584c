/*
 * Supplies the POSIX side of the platform calls: a whole file read through a descriptor closed on
 * scope exit, text passed unchanged, and the process ended by a signal's default action.
 */
#include "system.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "kernel-signals-posix.h"

namespace {

// Closes a non-negative descriptor on destruction, so every return in readWholeFile releases it.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> readWholeFile(const std::string& name) {
  const Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno == ENOMEM) throw std::bad_alloc();
    return std::nullopt;
  }
  std::string bytes;
  struct stat st;
  if (fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n == 0) return bytes;
    // A read interrupted by a signal is retried, not reported.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (errno == ENOMEM) throw std::bad_alloc();
      return std::nullopt;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
}

std::string unmarkedTextToUtf8(std::string bytes) { return bytes; }

ExeSuffix programSuffix() { return ExeSuffix::Posix; }

void endBySignal(int sig) {
  std::fflush(stdout);
  std::fflush(stderr);
  // The wrapper's own core would only hide the tool's.
  const struct rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
#ifdef FWTOOLS_KERNEL_SIGNALS
  if (isLibraryInternal(sig)) {
    // Never blocked outside the library's own calls; raise refuses them.
    setDefaultInKernel(sig);
    kill(getpid(), sig);
    return;
  }
#endif
  // Default action first, then unblocking, so raise ends the process instead of reaching a handler
  // or staying pending.
  signal(sig, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(sig);
}
