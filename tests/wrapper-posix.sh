#!/usr/bin/env bash
# The wrappers around a real toolchain: the host's gcc, installed as gcc.exe
# beside gcc-wrapper.exe and ld-wrapper.exe, compiles and links a program
# from response files through /bin/sh, and the program runs. Also the
# out-of-memory report, forced by a limit on the wrapper's address space.
#
# Environment: BIN_DIR, the folder of the built programs.
set -u
: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
work=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-gcc.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {  # name, then a command that succeeds when the case holds
  local name=$1; shift
  if "$@" >"$work/$name.log" 2>&1; then
    passed=$((passed + 1)); echo "ok     $name"
  else
    failed=$((failed + 1)); echo "FAILED $name"; sed 's/^/  | /' "$work/$name.log"
  fi
}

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

out_of_memory() {
  yes a | head -c 40000000 >big.rsp
  (ulimit -v 120000; exec ./gcc-wrapper.exe @big.rsp) >oom.out 2>oom.err
  local status=$?
  printf 'Out of memory\n: Not enough space\n' >oom.want
  echo "status $status"; cat oom.err
  [ $status = 255 ] && cmp oom.err oom.want && [ ! -s oom.out ]
}
# The sanitizers reserve more address space than any useful limit.
if [ -z "${FWTOOLS_SANITIZED:-}" ]; then
  check out-of-memory-report out_of_memory
fi

printf '%d passed, %d failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
