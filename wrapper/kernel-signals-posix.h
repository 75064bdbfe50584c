// The C library's own two signals (32 and 33 with glibc), which its signal
// functions refuse to name: their actions asked of and set in the kernel
// directly, where its layout of an action is known.
#pragma once

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__aarch64__))
#define FWTOOLS_KERNEL_SIGNALS 1

// Signals the C library keeps for itself, between the kernel's first
// real-time signal and the library's.
inline bool isLibraryInternal(int sig) { return sig >= __SIGRTMIN && sig < SIGRTMIN; }

namespace kernel_signals {
struct Action {  // the kernel's layout here: the handler first
  void (*handler)(int) = SIG_DFL;
  unsigned long flags = 0;
  void (*restorer)() = nullptr;
  uint64_t mask = 0;
};
}  // namespace kernel_signals

// Whether the process ignores `sig`; false when the kernel cannot tell.
inline bool ignoredByKernel(int sig) {
  kernel_signals::Action action;
  return syscall(SYS_rt_sigaction, sig, nullptr, &action, sizeof action.mask) == 0 &&
         action.handler == SIG_IGN;
}

inline void setDefaultInKernel(int sig) {
  const kernel_signals::Action action;
  syscall(SYS_rt_sigaction, sig, &action, nullptr, sizeof action.mask);
}
#else
inline bool isLibraryInternal(int) { return false; }
#endif
