#!/usr/bin/env bash
# The wrappers around a real toolchain: the host's gcc, installed as gcc.exe
# beside gcc-wrapper.exe and ld-wrapper.exe, compiles and links a program
# from response files through /bin/sh, and the program runs. Also the
# out-of-memory report, forced by a limit on the wrapper's address space.
#
# Environment: BIN_DIR, the folder of the built programs.
set -u
: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
# Without a controlling terminal, as builds and CI run, whatever the terminal
# the suite was started from: the wrapper's rule depends on it. The checks
# that need a terminal make one.
if [ -z "${FWTOOLS_NO_TERMINAL:-}" ]; then
  FWTOOLS_NO_TERMINAL=1 exec setsid -w "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-gcc.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$here/checks.sh"

# The wrappers derive lower-cased paths, so they are started by relative
# names from inside the folder.
cd "$work"
ln -s "$(command -v gcc)" gcc.exe
cp "$BIN_DIR/toolshim" gcc-wrapper.exe
cp "$BIN_DIR/linkshim" ld-wrapper.exe
cat >hello.c <<'C'
#include <stdio.h>
int main(void) { printf("answer %d\n", ANSWER); return ANSWER - 40; }
C
printf -- '-c\r\n-DANSWER=42\r\n-O1\r\nhello.c\r\n' >compile.rsp
printf -- '-o\nhello\n' >link.rsp

compile_and_link() {
  env -u COMSPEC ./gcc-wrapper.exe @compile.rsp -o hello.o &&
    env -u COMSPEC ./ld-wrapper.exe --use-gcc-to-link @link.rsp hello.o &&
    [ "$(./hello)" = "answer 42" ]
  local status=$?
  [ $status = 0 ] || return 1
  ./hello >/dev/null
  [ $? = 2 ]
}
check gcc-compiles-and-links-through-wrappers compile_and_link

compile_error() {
  printf 'int main(void) { return missing; }\n' >bad.c
  env -u COMSPEC ./gcc-wrapper.exe -c bad.c -o bad.o
  [ $? = 1 ]
}
check gcc-failure-status-comes-back compile_error

# A response file gives gcc through the wrapper exactly the words gcc reads
# from it itself (its -### shows the options it took, COLLECT_GCC_OPTIONS),
# in each generator's form: Meson's (backslashes doubled, single quotes),
# CMake's for Ninja and Makefiles, ninja's rspfile_content ($in on one
# line), make's $(file) (a line each), and backslashes inside double quotes.
gcc_reads_the_same() {
  local form rows=(
    "'-DS=\"a\\\\b\"' '-DNL=\"x\\\\n\"' '-DP=\"C:\\\\sdk\"' '-include' 'it'\"'\"'s.h'"
    '-DV=\"1.2.3\" "-DB=\"my board\"" -I"/my sdk/include" -o "out dir/x.i"'
    '-include a.h -include "c d.h"'
    $'-c\n-DV=1\n\n-O2'
    '"-DS=\"a\qb\"" "-DH=$HOME" -DX=\$x "-DY=a\ b" -DZ=a\ b'
  )
  for form in "${rows[@]}"; do
    printf '%s\n' "$form" >oracle.rsp
    local direct through
    direct=$(./gcc.exe @oracle.rsp -### -E -x c /dev/null 2>&1 | grep -m1 '^COLLECT_GCC_OPTIONS=')
    through=$(env -u COMSPEC ./gcc-wrapper.exe @oracle.rsp -### -E -x c /dev/null 2>&1 |
      grep -m1 '^COLLECT_GCC_OPTIONS=')
    printf 'form: %s\ndirect:              %s\nthrough the wrapper: %s\n' "$form" "$direct" "$through"
    [ -n "$direct" ] && [ "$direct" = "$through" ] || return 1
  done
}
check response-file-words-as-gcc-reads-them gcc_reads_the_same

# Every response file is closed after reading: more of them than the
# process may hold open at once.
many_response_files() {
  printf 'x\n' >r
  local args=() i
  for ((i = 0; i < 100; i++)); do args+=(@r); done
  (ulimit -n 64; COMSPEC=/bin/echo exec ./gcc-wrapper.exe "${args[@]}") >many.out
  [ "$(tr ' ' '\n' <many.out | grep -c '^x$')" = 100 ]
}
check response-files-are-closed many_response_files

# A build step's lifetime. slow.exe works for two seconds and leaves
# "finished"; interrupted, it takes a second to clean up, leaves
# "interrupted" and ends with 5.
cp "$BIN_DIR/toolshim" slow-wrapper.exe
cat >slow.exe <<'SH'
#!/bin/sh
trap 'sleep 1; touch interrupted; exit 5' INT
touch started
sleep 2 & wait
touch finished
SH
chmod +x slow.exe
# Signals go out once the tool runs, however slowly the machine starts it.
tool_started() {
  local i
  for ((i = 0; i < 200; i++)); do [ -e started ] && return 0; sleep 0.05; done
  return 1
}

# SIGTERM, SIGHUP or SIGQUIT sent to the wrapper alone, as a build tool's
# timeout does, reaches the shell and the tool it started (";" makes the tool
# the shell's child), which cleans up; the wrapper ends after it, by the
# signal.
cat >trapper.exe <<'SH'
#!/bin/sh
trap 'touch got; exit 7' TERM HUP QUIT
touch started
sleep 5 & wait
touch finished
SH
chmod +x trapper.exe
cp "$BIN_DIR/toolshim" trapper-wrapper.exe
killed_alone() {  # signal number
  rm -f finished started got
  # (A background job of a script starts with SIGQUIT ignored.)
  env -u COMSPEC perl -e '$SIG{QUIT} = "DEFAULT"; exec @ARGV' ./trapper-wrapper.exe ';' true &
  local pid=$!
  tool_started
  kill -"$1" $pid
  wait $pid
  local status=$?
  local got=no
  [ -e got ] && got=yes
  echo "status $status, the tool got the signal: $got"; ls
  [ $status = $((128 + $1)) ] && [ $got = yes ] && [ ! -e finished ]
}
check sigterm-reaches-the-tool killed_alone 15
check sighup-reaches-the-tool killed_alone 1
check sigquit-reaches-the-tool killed_alone 3

# A signal the wrapper inherited as ignored (nohup, a background job) stays
# ignored for the tool: the tool sends itself SIGTERM and lives on.
cat >self-term.exe <<'SH'
#!/bin/sh
kill -TERM $$
touch survived
SH
chmod +x self-term.exe
cp "$BIN_DIR/toolshim" self-term-wrapper.exe
ignored_stays_ignored() {
  rm -f survived
  env -u COMSPEC perl -e '$SIG{TERM} = "IGNORE"; exec @ARGV' ./self-term-wrapper.exe
  local status=$?
  echo "status $status"
  [ $status = 0 ] && [ -e survived ]
}
check signal-ignored-by-the-caller-stays-ignored ignored_stays_ignored

# SIGINT to the wrapper alone reaches the tool, which decides; the wrapper
# waits until it has cleaned up. /bin/sh, too, waits for the tool and then
# ends by SIGINT, so the status is 130, as with "sh -c" alone. (perl: a
# background job of a script starts with SIGINT ignored.)
interrupted_alone() {
  rm -f interrupted started
  env -u COMSPEC perl -e '$SIG{INT} = "DEFAULT"; exec @ARGV' ./slow-wrapper.exe &
  local pid=$!
  tool_started
  kill -INT $pid
  wait $pid
  local status=$?
  echo "status $status"; ls
  [ $status = 130 ] && [ -e interrupted ]
}
check sigint-reaches-the-tool interrupted_alone

# Starts PROGRAM [ARGS...] at a terminal of its own (a pty), types Ctrl-C
# there once the tool has started (with KEY=none, no key), and prints how
# the program ended: "status N", as Python tells it (-2 for ended by SIGINT).
ctrl_c_at_a_terminal() {
  env -u COMSPEC python3 - "$@" <<'PY'
import os, pty, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
if os.environ.get("KEY") != "none":
    for _ in range(200):
        if os.path.exists("started"):
            break
        time.sleep(0.05)
    os.write(fd, b"\x03")
try:
    while os.read(fd, 1024):
        pass
except OSError:
    pass
_, status = os.waitpid(pid, 0)
print("status", os.waitstatus_to_exitcode(status))
PY
}

# Ctrl-C typed at a terminal reaches the tool; the wrapper ignores it and
# ends only when the tool has cleaned up.
ctrl_c_at_terminal() {
  rm -f interrupted started
  local ended
  ended=$(ctrl_c_at_a_terminal ./slow-wrapper.exe)
  local cleaned=no
  [ -e interrupted ] && cleaned=yes
  echo "$ended, cleaned up before the wrapper ended: $cleaned"
  # /bin/sh ended by SIGINT, and so does the wrapper, as a shell's child would.
  [ "$ended" = "status -2" ] && [ $cleaned = yes ]
}
check ctrl-c-at-a-terminal-reaches-the-tool ctrl_c_at_terminal

# A shell loop at a terminal stops at Ctrl-C: bash goes on after a child
# that ended with status 130, but not after one that ended by SIGINT.
ctrl_c_stops_a_shell_loop() {
  rm -f interrupted started after-*
  ctrl_c_at_a_terminal /bin/bash -c 'for i in 1 2; do ./slow-wrapper.exe; touch after-$i; done'
  ls
  [ ! -e after-1 ]
}
check ctrl-c-stops-a-shell-loop ctrl_c_stops_a_shell_loop

# A Ctrl-C typed in the wrapper's first moment, before its interpreter
# exists (forced: the wrapper gets SIGINT once its handlers are set),
# reached nobody else: the interpreter gets it before it runs anything, and
# the job ends by SIGINT as under sh -c; the tool never starts.
key_before_the_interpreter() {
  rm -f started finished interrupted
  local ended
  ended=$(KEY=none ctrl_c_at_a_terminal /usr/bin/env LD_PRELOAD="$BIN_DIR/libfailing-io.so" \
    FAIL_IO=key-before-spawn ./slow-wrapper.exe)
  echo "$ended"; ls
  [ "$ended" = "status -2" ] && [ ! -e started ]
}
[ -z "${FWTOOLS_SANITIZED:-}" ] && check ctrl-c-before-the-interpreter-starts-ends-the-job key_before_the_interpreter

# At a terminal with every stream redirected (make >log 2>&1 </dev/null),
# the tool is still in the terminal's foreground: it can read the terminal.
cp "$BIN_DIR/toolshim" ask-wrapper.exe
cat >ask.exe <<'SH'
#!/bin/sh
touch started
read answer </dev/tty
echo "$answer" >answer
SH
chmod +x ask.exe
# Starts WRAPPER at a terminal of its own, types a line there once its tool
# has started, and checks that the tool got it into "answer" and that the
# wrapper ended. HOW: "redirected", every stream of the wrapper away from the
# terminal; "no-dev-tty", the streams at the terminal but /dev without its
# tty node (a container's or chroot's /dev), in a mount namespace.
answers_at_a_terminal() {  # how wrapper
  rm -f started answer
  env -u COMSPEC python3 - "$@" <<'PY'
import os, pty, select, signal, sys, time
how, wrapper = sys.argv[1:3]
pid, fd = pty.fork()
if pid == 0:
    if how == "redirected":
        null = os.open("/dev/null", os.O_RDWR)
        log = os.open("ask.log", os.O_WRONLY | os.O_CREAT | os.O_TRUNC)
        os.dup2(null, 0); os.dup2(log, 1); os.dup2(log, 2)
        os.execv(wrapper, [wrapper])
    os.execvp("unshare", ["unshare", "-m", "sh", "-c",
                          "mount -t tmpfs none /dev && exec " + wrapper])
for _ in range(200):
    if os.path.exists("started"):
        break
    time.sleep(0.05)
os.write(fd, b"secret\n")
for _ in range(200):
    try:
        if select.select([fd], [], [], 0)[0]:
            os.read(fd, 1024)  # the terminal's echo, so that it never fills
    except OSError:
        pass
    done, status = os.waitpid(pid, os.WNOHANG)
    if done:
        break
    time.sleep(0.05)
else:
    os.killpg(os.getpgid(pid), signal.SIGKILL)
    os.waitpid(pid, 0)
    print("the wrapper was still waiting: the tool could not use the terminal")
    sys.exit(1)
answer = open("answer").read() if os.path.exists("answer") else ""
print("answer:", repr(answer), "status", os.waitstatus_to_exitcode(status))
sys.exit(0 if answer == "secret\n" and os.waitstatus_to_exitcode(status) == 0 else 1)
PY
}
check tool-reads-the-terminal-with-streams-redirected answers_at_a_terminal redirected ./ask-wrapper.exe
# Without /dev/tty the terminal is judged by the standard streams: the tool
# stays in the terminal's foreground, reads it and sets its modes.
cp "$BIN_DIR/toolshim" stdin-ask-wrapper.exe
cat >stdin-ask.exe <<'SH'
#!/bin/sh
touch started
read answer
stty -echo && stty echo && echo "$answer" >answer
SH
chmod +x stdin-ask.exe
# Namespaces need root, or a system that lets users make them.
namespaces=yes
unshare --mount --pid --fork --mount-proc true 2>/dev/null || namespaces=no
in_namespaces() {  # name, then the check
  if [ $namespaces = yes ]; then check "$@"; else echo "skip   $1 (no namespaces here)"; fi
}
in_namespaces tool-uses-the-terminal-without-dev-tty answers_at_a_terminal no-dev-tty ./stdin-ask-wrapper.exe

# SIGKILL to the caller's whole group (timeout -s KILL, CI runners' killpg)
# ends the tool too, though the wrapper cannot catch it.
killed_with_the_callers_group() {  # how: timeout or killpg
  rm -f finished started
  if [ "$1" = timeout ]; then
    env -u COMSPEC timeout -s KILL 1 ./slow-wrapper.exe ';' true
  else
    env -u COMSPEC perl -e 'setpgrp(0, 0); exec @ARGV' ./slow-wrapper.exe ';' true &
    local pid=$!
    tool_started
    kill -KILL -- -$pid
    wait $pid
  fi
  sleep 2.5
  ls
  [ -e started ] && [ ! -e finished ]
}
check timeout-kill-ends-the-tool killed_with_the_callers_group timeout
check killpg-kill-ends-the-tool killed_with_the_callers_group killpg

# SIGTERM to the wrapper alone, as make sends its children: the wrapper ends
# only after the tool has cleaned up, and then ends by the signal. "; true"
# after the tool (the unquoted forwarding lets the shell read it) keeps
# /bin/sh from becoming the tool.
cat >careful.exe <<'SH'
#!/bin/sh
trap 'sleep 1; touch cleaned; exit 5' TERM
echo $$ >toolpid
touch started
sleep 5 & wait
SH
chmod +x careful.exe
cp "$BIN_DIR/toolshim" careful-wrapper.exe
sigterm_waits_for_the_clean_up() {  # wrapper [arguments...]
  rm -f cleaned started
  env -u COMSPEC "$@" &
  local pid=$!
  tool_started
  kill -TERM $pid
  wait $pid
  local status=$?
  local cleaned=no
  [ -e cleaned ] && cleaned=yes
  echo "status $status, cleaned up before the wrapper ended: $cleaned"
  [ $status = 143 ] && [ $cleaned = yes ]
}
after_the_tool=(env FWTOOLS_UNQUOTED_ARGUMENTS=1 ./careful-wrapper.exe ';' true)
check sigterm-waits-for-the-tools-clean-up sigterm_waits_for_the_clean_up "${after_the_tool[@]}"

# Where the wrapper's waits end. Each wait below has a deadline only for
# what happens at once when the wrapper is right; the checks decide by what
# was left behind, never by time.
# Waits up to ten seconds for process PID to be gone; says so when not.
gone() {  # pid
  local i
  for ((i = 0; i < 200; i++)); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.05; done
  echo "process $1 is still there"
  return 1
}

# The interpreter's status comes back only when the interpreter has ended:
# an orphan the tool left, reaped first, is not the interpreter.
cat >orphan-first.exe <<'SH'
#!/bin/sh
(true &)
sleep 1
touch finished
exit 3
SH
chmod +x orphan-first.exe
cp "$BIN_DIR/toolshim" orphan-first-wrapper.exe
orphan_reaped_first() {
  rm -f finished
  env -u COMSPEC ./orphan-first-wrapper.exe
  local status=$?
  echo "status $status"; ls
  [ $status = 3 ] && [ -e finished ]
}
check status-is-the-interpreters-not-an-orphans orphan_reaped_first

# After a relayed SIGTERM the wrapper waits for every process of the tool's
# group, not only the first to end: a helper that cleans up slowly, one
# that ends at once and a plain sleep that the signal ends.
cat >helpers.exe <<'SH'
#!/bin/sh
(trap 'sleep 1; touch cleaned; exit 0' TERM; touch started; while :; do sleep 0.05; done) &
(trap 'exit 0' TERM; while :; do sleep 0.05; done) &
sleep 1000 &
wait
SH
chmod +x helpers.exe
cp "$BIN_DIR/toolshim" helpers-wrapper.exe
check sigterm-waits-for-every-helper-of-the-tool sigterm_waits_for_the_clean_up ./helpers-wrapper.exe

# A tool stopped (kill -STOP) when SIGTERM reaches the wrapper is continued,
# or the request to end stays pending and the wrapper waits for ever.
stopped_tool_is_continued() {
  rm -f started toolpid cleaned
  env -u COMSPEC "${after_the_tool[@]}" &
  local pid=$!
  tool_started
  local tool i
  tool=$(cat toolpid)
  kill -STOP "$tool"
  for ((i = 0; i < 200; i++)); do [ "$(cut -d' ' -f3 /proc/$tool/stat)" = T ] && break; sleep 0.05; done
  kill -TERM $pid
  # (A wrapper still waiting is killed; its watch ends the tool's group.)
  gone $pid || { kill -KILL $pid; wait $pid; return 1; }
  wait $pid
  local status=$?
  echo "status $status"
  [ $status = 143 ]
}
check sigterm-continues-a-stopped-tool stopped_tool_is_continued

# Any signal sent to the tool's group but SIGKILL leaves the watch in place:
# a SIGKILL of the wrapper afterwards still ends the tool. The tool is its
# own interpreter (COMSPEC) and ignores the signals itself.
cat >hardy.exe <<'SH'
#!/bin/sh
trap '' USR1 USR2 ALRM 32 33
echo $$ >toolpid
touch started
while [ ! -e go ]; do sleep 0.05; done
touch finished
SH
chmod +x hardy.exe
cp "$BIN_DIR/toolshim" hardy-wrapper.exe
watch_survives() {  # signal
  rm -f started finished go
  COMSPEC=./hardy.exe ./hardy-wrapper.exe &
  local pid=$!
  tool_started
  local tool group
  tool=$(cat toolpid)
  group=$(ps -o pgid= -p "$tool")
  kill -"$1" -- -${group// /}
  kill -KILL $pid
  wait $pid
  gone "$tool" || { kill -KILL -- -${group// /}; return 1; }
}
for sig in USR1 USR2 ALRM 32 33; do
  check "sig$sig-to-the-tools-group-leaves-the-watch" watch_survives $sig
done

# A stopped watch (kill -STOP, or a group stop) does not hold the wrapper:
# the tool ends, and the wrapper ends with it and leaves no watch behind.
stopped_watch_holds_nothing() {
  rm -f started finished go
  COMSPEC=./hardy.exe ./hardy-wrapper.exe &
  local pid=$!
  tool_started
  local watch
  watch=$(ps -o pgid= -p "$(cat toolpid)")
  watch=${watch// /}
  kill -STOP "$watch"
  touch go
  gone $pid || { kill -CONT "$watch"; wait $pid; return 1; }
  wait $pid
  local status=$?
  echo "status $status"
  [ $status = 0 ] && gone "$watch"
}
check stopped-watch-holds-nothing stopped_watch_holds_nothing

# In a pid namespace (unshare -fp, bwrap --unshare-pid: the sandboxes build
# steps run in) the caller's process group lies outside and reads as 0: the
# wrapper still ends after SIGTERM, once the tool has cleaned up.
in_a_pid_namespace() {  # unshare or bwrap
  rm -f cleaned started ns.out
  local run=(unshare --pid --fork --kill-child)
  [ "$1" = bwrap ] && run=(bwrap --dev-bind / / --unshare-pid --die-with-parent --chdir "$PWD")
  timeout -k 5 60 "${run[@]}" sh -c 'env -u COMSPEC ./careful-wrapper.exe ";" true & pid=$!
    while [ ! -e started ]; do sleep 0.05; done
    kill -TERM $pid; wait $pid; echo "status $?"' >ns.out
  echo "timeout's status $?"; cat ns.out
  [ "$(cat ns.out)" = "status 143" ] && [ -e cleaned ]
}
in_namespaces sigterm-in-a-pid-namespace in_a_pid_namespace unshare
if command -v bwrap >/dev/null; then
  in_namespaces sigterm-in-a-bwrap-sandbox in_a_pid_namespace bwrap
else
  echo "skip   sigterm-in-a-bwrap-sandbox (no bwrap)"
fi

# A build tool as process 1 of its pid namespace (a container without an
# init) reaps nothing: the wrapper leaves it no process and no zombie of its
# own, ending normally, failing, or ended by a signal.
cat >run.exe <<'SH'
#!/bin/sh
eval "$*"
SH
chmod +x run.exe
cp "$BIN_DIR/toolshim" run-wrapper.exe
nothing_left_for_process_1() {
  timeout -k 5 60 unshare --pid --fork --kill-child --mount-proc python3 - <<'PY'
import os, subprocess, sys
os.environ.pop("COMSPEC", None)
# The last: the interpreter itself ends by SIGTERM, and so does the wrapper.
for line in ["true", "exit 3", "true ; kill -TERM $$"] * 3:
    print(line, "->", subprocess.run(["./run-wrapper.exe"] + line.split()).returncode)
left = [name for name in os.listdir("/proc") if name.isdigit() and name != "1"]
for name in left:
    print("left:", open(f"/proc/{name}/stat").read().strip())
sys.exit(1 if left else 0)
PY
}
in_namespaces nothing-left-for-a-process-1-that-reaps-nothing nothing_left_for_process_1

# Started with standard output closed, the wrapper opens the null device in
# its place first: the tool finds it open, and no file takes its number.
cp "$BIN_DIR/toolshim" fdcheck-wrapper.exe
cat >fdcheck.exe <<'SH'
#!/bin/sh
if [ -e /proc/$$/fd/1 ]; then echo open >fd1; else echo closed >fd1; fi
SH
chmod +x fdcheck.exe
closed_stdout() {
  rm -f fd1
  env -u COMSPEC ./fdcheck-wrapper.exe >&-
  cat fd1
  [ "$(cat fd1)" = open ]
}
check closed-stdout-is-opened-on-the-null-device closed_stdout

# The response file's descriptor does not reach the tool.
cat >fds.exe <<'SH'
#!/bin/sh
ls -l /proc/$$/fd >fds.txt
SH
chmod +x fds.exe
cp "$BIN_DIR/toolshim" fds-wrapper.exe
response_file_not_inherited() {
  printf 'a\n' >list.rsp
  env -u COMSPEC ./fds-wrapper.exe @list.rsp && cat fds.txt && ! grep -q 'list.rsp' fds.txt
}
check response-file-descriptor-not-inherited response_file_not_inherited

# Started with SIGCHLD ignored, as some agents start their steps.
sigchld_ignored() {
  env -u COMSPEC perl -e '$SIG{CHLD} = "IGNORE"; exec @ARGV' ./gcc-wrapper.exe -c hello.c -DANSWER=1 -o h.o
}
check sigchld-ignored-by-the-caller sigchld_ignored

# A SIGKILL to the wrapper at the moment the interpreter has just started
# (the wrapper stops itself there) still ends the tool.
held_start_killed() {
  rm -f finished started
  env -u COMSPEC LD_PRELOAD="$BIN_DIR/libfailing-io.so" FAIL_IO=hold-spawn \
    ./slow-wrapper.exe ';' true &
  local pid=$! i
  for ((i = 0; i < 200; i++)); do
    [ "$(cut -d' ' -f3 /proc/$pid/stat)" = T ] && break
    sleep 0.05
  done
  tool_started
  kill -KILL $pid
  wait $pid
  sleep 2.5
  ls
  [ -e started ] && [ ! -e finished ]
}
# (The sanitizers' runtime must come before any preloaded library.)
[ -z "${FWTOOLS_SANITIZED:-}" ] && check sigkill-at-the-start-ends-the-tool held_start_killed

# Processes the tool leaves behind become the wrapper's; those that end are
# reaped while the tool runs on, not kept as zombies until the wrapper ends.
cat >orphans.exe <<'SH'
#!/bin/sh
for i in $(seq 200); do (true &); done
touch orphaned
while [ ! -e go ]; do sleep 0.05; done
SH
chmod +x orphans.exe
cp "$BIN_DIR/toolshim" orphans-wrapper.exe
zombies_of_wrapper() {  # pid
  python3 - "$1" <<'PY'
import os, sys
count = 0
for name in filter(str.isdigit, os.listdir("/proc")):
    try:
        fields = open(f"/proc/{name}/stat").read().rsplit(")", 1)[1].split()
    except OSError:
        continue
    count += fields[0] == "Z" and fields[1] == sys.argv[1]
print(count)
PY
}
no_zombies() {
  rm -f orphaned go
  env -u COMSPEC ./orphans-wrapper.exe &
  local pid=$! i zombies
  for ((i = 0; i < 200; i++)); do [ -e orphaned ] && break; sleep 0.05; done
  for ((i = 0; i < 100; i++)); do
    zombies=$(zombies_of_wrapper $pid)
    [ "$zombies" = 0 ] && break
    sleep 0.05
  done
  touch go
  wait $pid
  echo "zombies of the wrapper while the tool ran: $zombies"
  [ -e orphaned ] && [ "$zombies" = 0 ]
}
check orphans-are-reaped no_zombies

# A helper the tool leaves running (a compile server) runs on when the
# wrapper has ended normally. Whatever would end it (the watch) has ended
# before the wrapper does, so the helper, told to go on only then, shows
# that it lived through the wrapper's end.
cat >server.exe <<'SH'
#!/bin/sh
(while [ ! -e stop ]; do sleep 0.05; done; touch served) >/dev/null 2>&1 &
SH
chmod +x server.exe
cp "$BIN_DIR/toolshim" server-wrapper.exe
helper_runs_on() {
  rm -f served stop
  env -u COMSPEC ./server-wrapper.exe || return 1
  touch stop
  local i
  for ((i = 0; i < 200; i++)); do [ -e served ] && return 0; sleep 0.05; done
  echo "the helper was ended with the wrapper"
  return 1
}
check a-helper-left-running-runs-on helper_runs_on

# A background job at a terminal obeys job control, as one of "sh -c" does.
cat >tty.exe <<'SH'
#!/bin/sh
echo $$ >toolpid
touch started
read answer </dev/tty
echo "$answer" >answer
SH
cat >loop.exe <<'SH'
#!/bin/sh
echo $$ >toolpid
touch started
while :; do sleep 0.05; done
SH
chmod +x tty.exe loop.exe
cp "$BIN_DIR/toolshim" tty-wrapper.exe
cp "$BIN_DIR/toolshim" loop-wrapper.exe
for scenario in fg-resumes-a-tool-reading-the-terminal ctrl-z-after-fg-stops-the-tool \
    kill-ends-a-background-job-stopped-by-the-terminal hang-up-ends-a-background-job; do
  check "$scenario" env -u COMSPEC python3 "$here/job-control.py" "$scenario"
done
cat >sigloop.exe <<'SH'
#!/bin/sh
exec perl -e 'open F, ">toolpid"; print F $$; close F; open F, ">started"; close F; sleep 1 while 1'
SH
chmod +x sigloop.exe
# A signal sent by kill to the wrapper alone, at each place at a terminal:
# passed on (the tool ends, the wrapper ends by it) or, at the foreground,
# SIGINT and SIGQUIT ignored, since the key reached the whole job.
for place in foreground background; do
  for sig in TERM HUP INT QUIT; do
    check "kill-$sig-to-a-$place-wrapper" env -u COMSPEC python3 "$here/job-control.py" \
      signal-alone $place $sig
  done
done

# Core files on: an interpreter that dies by SIGSEGV leaves its core, and
# the wrapper, ending by the same signal, leaves none of its own over it.
mkdir cores
cat >cores/segv.exe <<'SH'
#!/bin/sh
kill -SEGV $$
SH
chmod +x cores/segv.exe
cp "$BIN_DIR/toolshim" cores/segv-wrapper.exe
no_core_of_its_own() {
  cd cores
  if [ "$(cat /proc/sys/kernel/core_pattern)" != core ]; then
    echo "core files are not written as ./core here: nothing to see"
    return 0
  fi
  COMSPEC=./segv.exe python3 - <<'PY'
import os, resource, sys
resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
pid = os.posix_spawn("./segv-wrapper.exe", ["./segv-wrapper.exe"], os.environ)
_, status = os.waitpid(pid, 0)
interpreters = os.path.exists("core")
print("ended by signal", os.WTERMSIG(status) if os.WIFSIGNALED(status) else None,
      "| wrapper's core:", os.WCOREDUMP(status), "| the interpreter's core:", interpreters)
sys.exit(0 if os.WIFSIGNALED(status) and os.WTERMSIG(status) == 11 and
         not os.WCOREDUMP(status) and interpreters else 1)
PY
}
# (The sanitizers keep SIGSEGV's handler for their own report.)
[ -z "${FWTOOLS_SANITIZED:-}" ] && check no-core-of-the-wrappers-own no_core_of_its_own

out_of_memory() {
  yes a | head -c 40000000 >big.rsp
  (ulimit -v 120000; exec ./gcc-wrapper.exe @big.rsp) >oom.out 2>oom.err
  local status=$?
  printf 'Out of memory\n: Not enough space\n' >oom.want
  echo "status $status"; cat oom.err
  [ $status = 255 ] && cmp oom.err oom.want && [ ! -s oom.out ]
}
# The sanitizers reserve more address space than any useful limit.
# A huge sparse response file: the report, and the tool is never run with
# the literal "@name".
sparse_out_of_memory() {
  truncate -s 8G sparse.rsp
  (ulimit -v 120000; COMSPEC=/bin/echo exec ./gcc-wrapper.exe @sparse.rsp) >sparse.out 2>sparse.err
  local status=$?
  echo "status $status"; cat sparse.err sparse.out
  rm -f sparse.rsp
  [ $status = 255 ] && cmp sparse.err oom.want && [ ! -s sparse.out ]
}
if [ -z "${FWTOOLS_SANITIZED:-}" ]; then
  check out-of-memory-report out_of_memory
  check out-of-memory-on-a-huge-response-file sparse_out_of_memory
fi

checks_done
