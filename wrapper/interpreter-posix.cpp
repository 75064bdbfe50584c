#include "interpreter.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "group-watch-posix.h"
#include "interpreter-plan.h"
#include "kernel-signals-posix.h"
#include "process-group.h"
#include "spawn-posix.h"
#include "text.h"

namespace {

// The signals that end or interrupt a build step. While the interpreter
// runs, the wrapper relays them (process-group.h) instead of dying before
// its tool.
constexpr int kRelayed[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

volatile sig_atomic_t childPid = 0;   // 0 until the interpreter started
volatile sig_atomic_t toolGroup = 0;  // the interpreter's own group, 0 for none
volatile sig_atomic_t relayTermination = static_cast<int>(Relay::Ignore);
volatile sig_atomic_t relayKeyboard = static_cast<int>(Relay::Ignore);
volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t relayedToGroup = 0;  // a signal went to the whole group

void relay(int sig) {
  const pid_t pid = childPid;
  if (pid <= 0) {
    pendingSignal = sig;
    return;
  }
  const bool keyboard = sig == SIGINT || sig == SIGQUIT;
  const auto how = static_cast<Relay>(keyboard ? relayKeyboard : relayTermination);
  if (how == Relay::Ignore) return;
  const pid_t target = how == Relay::ToToolGroup ? -static_cast<pid_t>(toolGroup) : pid;
  if (how == Relay::ToToolGroup) relayedToGroup = 1;
  kill(target, sig);
  // An interpreter stopped by its terminal (a background job reading it;
  // where /bin/sh runs the last command in its own process, that is the
  // tool) would keep a request to end pending for ever: continued, as a
  // shell's kill continues a job.
  if (!keyboard) kill(target, SIGCONT);
}

// The foreground group of the controlling terminal, nothing without one.
// Judged by the controlling terminal, not by where the standard streams go
// (make >log 2>&1 </dev/null at a terminal); by the streams only where
// /dev/tty tells nothing.
std::optional<long> foregroundOf(int fd) {
  const pid_t foreground = tcgetpgrp(fd);  // fails unless fd is the controlling terminal
  if (foreground == -1) return std::nullopt;
  return foreground;
}

std::optional<long> terminalForeground() {
  std::optional<long> byDevTty;
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty >= 0) {
    byDevTty = foregroundOf(tty);
    ::close(tty);
  }
  return controllingForeground(byDevTty, {foregroundOf(0), foregroundOf(1), foregroundOf(2)});
}

// The C library's own two signals (32 and 33 with glibc, which its signal
// functions refuse to name) go to the interpreter as the wrapper has them:
// the default, unless the wrapper itself inherited them ignored; exec keeps
// "ignored", and a tool would live on through kill -32 where under sh -c it
// ends.
void addLibraryInternalSignals(SpawnSignals& signals) {
#ifdef FWTOOLS_KERNEL_SIGNALS
  for (int sig = __SIGRTMIN; sig < SIGRTMIN; ++sig)
    if (!ignoredByKernel(sig)) signals.toDefault[signals.count++] = sig;
#else
  (void)signals;
#endif
}

class SignalScope {
 public:
  SignalScope() {
    // Inherited as ignored, SIGCHLD would make waitpid fail.
    signal(SIGCHLD, SIG_DFL);
    spawn_.toDefault[spawn_.count++] = SIGCHLD;
    addLibraryInternalSignals(spawn_);
    sigemptyset(&blocked_);
    struct sigaction action {};
    action.sa_handler = relay;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kRelayed); ++i) {
      sigaction(kRelayed[i], nullptr, &saved_[i]);
      // A signal inherited as ignored (nohup, a background job) stays so.
      if (saved_[i].sa_handler == SIG_IGN) continue;
      sigaction(kRelayed[i], &action, nullptr);
      spawn_.toDefault[spawn_.count++] = kRelayed[i];
      sigaddset(&blocked_, kRelayed[i]);
    }
    // Held back until the interpreter's process id is known.
    sigprocmask(SIG_BLOCK, &blocked_, &spawn_.mask);
  }
  ~SignalScope() {
    sigprocmask(SIG_SETMASK, &spawn_.mask, nullptr);
    for (size_t i = 0; i < std::size(kRelayed); ++i)
      sigaction(kRelayed[i], &saved_[i], nullptr);
  }
  void started(pid_t pid, const GroupRule& rule, pid_t group) {
    relayTermination = static_cast<int>(rule.termination);
    relayKeyboard = static_cast<int>(rule.keyboard);
    toolGroup = group;
    childPid = pid;
    sigprocmask(SIG_SETMASK, &spawn_.mask, nullptr);
    if (pendingSignal) relay(pendingSignal);
  }
  // The interpreter was waited for: its number may be taken by another.
  void ended() {
    sigprocmask(SIG_BLOCK, &blocked_, nullptr);
    childPid = 0;
    toolGroup = 0;
  }
  // Where the wrapper ignores the keys (the key reached everyone), one
  // typed before the interpreter existed reached nobody else: the spawn
  // hands such a pending key to the interpreter before it runs anything.
  void passOnEarlyKeys(const GroupRule& rule) {
    if (rule.keyboard != Relay::Ignore) return;
    for (int sig : {SIGINT, SIGQUIT})
      if (sigismember(&blocked_, sig)) spawn_.passOn[spawn_.passOnCount++] = sig;
  }
  // What the interpreter gets: the wrapper's actions back at the default,
  // and the mask the wrapper was started with.
  const SpawnSignals& forSpawn() const { return spawn_; }

 private:
  struct sigaction saved_[std::size(kRelayed)];
  SpawnSignals spawn_;  // its mask: the wrapper's as it was started
  sigset_t blocked_;
};

// 0 when started, else the error number. `group`: the process group to
// join, 0 to lead a new one, nothing to stay in the wrapper's.
int spawn(const PosixCall& call, const Command& command, const SignalScope& signals,
          std::optional<pid_t> group, pid_t& pid) {
  const std::vector<std::string>& arguments = argumentsOf(call, command);
  const std::vector<std::string> files = programCandidates(call, std::getenv("PATH"));
  std::vector<const char*> candidates;
  for (const std::string& file : files) candidates.push_back(file.c_str());
  candidates.push_back(nullptr);
  // The program takes non-const argument strings it never changes.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(call.program.c_str()));
  for (const std::string& arg : arguments) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return spawnProgram(candidates.data(), argv.data(), signals.forSpawn(), group, pid);
}

// Waits for the interpreter, reaping on the way every other child that
// ends: processes the tool left behind become the wrapper's (a child
// subreaper) and would stay zombies until it ends. The watch is not among
// them (group-watch-posix.h). 0 when waited for, else the error number.
int waitFor(pid_t pid, int& waitStatus) {
  for (;;) {
    int status;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended == pid) {
      waitStatus = status;
      return 0;
    }
    if (ended < 0 && errno != EINTR) return errno;
  }
}

// After a signal to the whole group, the tool may still be cleaning up when
// the interpreter has ended: the build step ends only after it. The tool,
// orphaned, is the wrapper's child (a child subreaper), so it can be waited
// for where the platform allows that; elsewhere there is nothing to wait on.
// Helpers that left the group on purpose (daemons) are not waited for, but
// reaped if they end meanwhile. The watch, in the group too, is passed over
// by these waits (group-watch-posix.h), wherever the caller's group is.
void waitForTheRestOf(pid_t group) {
  for (;;) {
    const pid_t left = waitpid(-group, nullptr, WNOHANG);
    if (left < 0 && errno != EINTR) return;  // none of the group is left
    if (left > 0) continue;
    if (waitpid(-1, nullptr, 0) < 0 && errno != EINTR) return;
  }
}

RunResult finished(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) {
    const int sig = WTERMSIG(waitStatus);
    return {RunResult::Kind::Finished, 128 + sig, {}, 0, sig};
  }
  return {RunResult::Kind::Finished, WEXITSTATUS(waitStatus), {}, 0};
}

// A tool started without the shell that does not start ends the run as the
// shell ends for it: 127 when it was not found, 126 when it could not run.
RunResult notStarted(const PosixCall& call, int error) {
  const int status = error == ENOENT || error == ENOTDIR ? 127 : 126;
  return {RunResult::Kind::CannotRun, status, call.program, static_cast<unsigned long>(error)};
}

}  // namespace

RunResult runThroughInterpreter(const Command& command, FILE* show) {
  const long page = sysconf(_SC_PAGESIZE);
  const auto calls = posixPlan(command, std::getenv("COMSPEC"),
                               kPosixArgumentPages * static_cast<size_t>(page > 0 ? page : 4096));
#ifdef __linux__
  prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
  SignalScope signals;
  const GroupRule rule = groupRule(jobPlace(terminalForeground(), getpgrp()));
  signals.passOnEarlyKeys(rule);
  // The watch is in place before the interpreter can run.
  GroupWatch watch;
  std::optional<pid_t> group;  // nothing: the caller's
  if (rule.ownGroup) {
    watch.start();
    group = watch.group();  // 0 without a watch: the interpreter leads its own
  }
  int error = 0;
  for (const PosixCall& call : calls) {
    if (show) {
      writeText(show, shownPosixCall(call, command) + "\n");
      std::fflush(show);
    }
    pid_t pid;
    error = spawn(call, command, signals, group, pid);
    if (error != 0) continue;
    const pid_t ownGroup = !group ? 0 : *group ? *group : pid;
    signals.started(pid, rule, ownGroup);
    int waitStatus = 0;
    error = waitFor(pid, waitStatus);
    if (error == 0 && ownGroup != 0 && relayedToGroup) {
      // Signals are still relayed to the group meanwhile; the watch's
      // number names the group until the wrapper has waited for it.
      waitForTheRestOf(ownGroup);
    }
    signals.ended();
    watch.finish();
    if (error != 0) return {RunResult::Kind::CannotWait, -1, {}, static_cast<unsigned long>(error)};
    return finished(waitStatus);
  }
  watch.finish();
  // A direct call is the plan's only one.
  if (calls.back().direct) return notStarted(calls.back(), error);
  return {RunResult::Kind::CannotRun, -1, {}, static_cast<unsigned long>(error)};
}
