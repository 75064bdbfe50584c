// What the C library's signal functions will not do, asked of the kernel
// directly: the mask with its own two signals (32 and 33 with glibc) in it,
// and their actions, where the kernel's layout of an action is known.
#pragma once

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

// The kernel's signal mask: a bit per signal, in words.
constexpr size_t kKernelMaskWords =
    (_NSIG - 1 + 8 * sizeof(unsigned long) - 1) / (8 * sizeof(unsigned long));

// Blocks every signal but SIGKILL and SIGSTOP, which the kernel leaves out
// of any mask; the C library's sigprocmask leaves out its own two as well.
// A blocked signal stays pending and does nothing. Keeps no state in memory
// and cannot fail: the watch may call it. `old`, when given, gets the mask
// as it was, the library's two signals included.
inline void blockEverySignalInKernel(sigset_t* old = nullptr) {
  unsigned long all[kKernelMaskWords];
  for (unsigned long& word : all) word = ~0UL;
  syscall(SYS_rt_sigprocmask, SIG_SETMASK, all, old, sizeof all);
}

// Sets the mask as it stands, the library's two signals included.
inline void setMaskInKernel(const sigset_t& mask) {
  syscall(SYS_rt_sigprocmask, SIG_SETMASK, &mask, nullptr,
          kKernelMaskWords * sizeof(unsigned long));
}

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
#endif
