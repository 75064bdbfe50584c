#!/usr/bin/env bash
# Runs table-driven end-to-end cases against the built programs.
#
#   run-cases.sh CASES...
#
# Each CASES file is bash that sets PROG and calls `case_` once per case:
#
#   case_ NAME [options] -- ARGS...
#     --in FIXTURE[:NAME]   copy tests/fixtures/FIXTURE into the work folder as
#                           NAME (default fw.hex); may be repeated
#     --file NAME=TEXT      write TEXT (printf %b escapes) into the work folder
#     --env VAR=VALUE       set for the program's run
#     --host-env VAR=VALUE  set for the whole run, the exec prefix (Wine) too,
#                           also with --run (an empty VALUE counts as unset)
#     --prog NAME           the program to run (default: $PROG)
#     --copy PROG:NAME      copy the built program PROG into the work folder
#                           as NAME (a path below it); may be repeated
#     --run NAME            run NAME (a path below the work folder) by the
#                           relative name ${D}NAME, instead of the program in
#                           BIN_DIR; on Windows through tools/launch.cpp, so
#                           that argument 0 and --env reach it as written
#     --bare                with --run: start NAME by its bare name, found on
#                           PATH (give the folder by --env PATH=...)
#     --cmd                 with --run, on Windows: start NAME through cmd.exe
#     --detached            with --run, on Windows: start NAME without a console
#                           (DETACHED_PROCESS), its streams given as handles
#     --kill-when FILE      with --run, on Windows: terminate NAME once FILE exists
#     --hold HOW:FILE       with --run, on Windows: FILE held open by another
#                           process while NAME runs (tools/launch.cpp)
#     --hand FILE           with --run, on Windows: FILE created and handed to
#                           NAME as an inheritable handle, its number in
#                           HANDED_HANDLE (tools/launch.cpp)
#     --unescape            with --run, on Windows: \uXXXX in ARGS and --hold
#                           is that UTF-16 unit (tools/launch.cpp)
#     --only PLATFORM       run the case only on posix or only on windows
#     --status N            expected exit status (default 0)
#     --stdout TEXT         expected standard output, exactly (default empty)
#     --stdout-file F       expected standard output: tests/fixtures/F
#     --stderr TEXT         expected standard error, exactly (default empty)
#     --stderr-like REGEX   standard error matches this extended regex
#     --after FIXTURE       expected bytes of the first --in file afterwards
#                           (default: as they were after the setups)
#     --check CMD           a further check, run in the work folder
#     --setup CMD           run in the work folder before the program
#     --merged              standard error goes where standard output goes,
#                           so --stdout holds both in the order written
#     --terminal            the program runs at a terminal of its own (on Windows
#                           under Wine: a console; skipped on Windows itself);
#                           --stdout holds what the terminal got, standard
#                           output and error together
#
# ARGS are passed as given; the program runs in its work folder. The
# environment selects the platform:
#   BIN_DIR      folder of the programs (required)
#   EXEC_PREFIX  command put before each program, e.g. wine
#   EXE_SUFFIX   appended to program names, e.g. .exe
#   CASES_ONLY   an extended regex: only the cases whose names match it run
#   CRLF_STDOUT  1 where the programs' text-mode output (standard output and
#                standard error) ends lines in CR LF
# A case file may use $PLATFORM (posix or windows), $D (this folder as a path
# prefix: ./ or .\) and $S (the path separator: / or \).
set -u
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/fixtures
: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
EXEC_PREFIX=${EXEC_PREFIX:-}
EXE_SUFFIX=${EXE_SUFFIX:-}
CRLF_STDOUT=${CRLF_STDOUT:-0}
PLATFORM=posix D=./ S=/
[ "$EXE_SUFFIX" = .exe ] && PLATFORM=windows D='.\' S='\'

work_root=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-cases.XXXXXX")
trap 'rm -rf "$work_root"' EXIT
passed=0
failed=0
PROG=

# The one place where platform line ends are handled: the expected text has
# LF line ends, and gets CR LF where the platform writes them.
same_text() {  # stream expected actual; adds to the caller's problems
  if [ "$CRLF_STDOUT" = 1 ]; then sed -z 's/\n/\r\n/g' "$2" >"$3.expected"; else cp "$2" "$3.expected"; fi
  cmp -s "$3" "$3.expected" || problems+=("$1 differs")
}

show() {  # label file
  printf '  %s:\n' "$1"
  od -An -c "$2" | head -n 20 | sed 's/^/    /'
}

case_() {
  local name=$1; shift
  local prog=$PROG status=0 stdout= stdout_file= stderr= stderr_like= after= first_in=
  local run= only= via_cmd= merged= detached= kill_when= hold= hand= unescape= bare=
  local -a ins=() files=() envs=() host_envs=() checks=() copies=() setups=() terminal=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case $1 in
      --in) ins+=("$2"); shift 2 ;;
      --file) files+=("$2"); shift 2 ;;
      --env) envs+=("$2"); shift 2 ;;
      --host-env) host_envs+=("$2"); shift 2 ;;
      --prog) prog=$2; shift 2 ;;
      --copy) copies+=("$2"); shift 2 ;;
      --run) run=$2; shift 2 ;;
      --cmd) via_cmd=--cmd; shift ;;
      --bare) bare=1; shift ;;
      --detached) detached=--detached; shift ;;
      --kill-when) kill_when=--kill-when=$2; shift 2 ;;
      --hold) hold=--hold=$2; shift 2 ;;
      --hand) hand=--hand=$2; shift 2 ;;
      --unescape) unescape=--unescape; shift ;;
      --only) only=$2; shift 2 ;;
      --stderr-like) stderr_like=$2; shift 2 ;;
      --status) status=$2; shift 2 ;;
      --stdout) stdout=$2; shift 2 ;;
      --stdout-file) stdout_file=$fixtures/$2; shift 2 ;;
      --stderr) stderr=$2; shift 2 ;;
      --after) after=$fixtures/$2; shift 2 ;;
      --check) checks+=("$2"); shift 2 ;;
      --setup) setups+=("$2"); shift 2 ;;
      --merged) merged=1; shift ;;
      --terminal) terminal=(python3 "$here/at-a-terminal.py"); shift ;;
      *) echo "case $name: unknown option $1" >&2; exit 2 ;;
    esac
  done
  [ "${1:-}" = -- ] && shift
  [ -n "${CASES_ONLY:-}" ] && ! [[ $name =~ $CASES_ONLY ]] && return
  if [ -n "$only" ] && [ "$only" != "$PLATFORM" ]; then
    printf 'skip   %s (%s only)\n' "$name" "$only"
    return
  fi
  # A pty gives a program a console under Wine; Windows itself has no pty.
  if [ ${#terminal[@]} -gt 0 ] && [ "$PLATFORM" = windows ] && [ -z "$EXEC_PREFIX" ]; then
    printf 'skip   %s (at a terminal: under Wine only)\n' "$name"
    return
  fi
  local dir=$work_root/$name
  mkdir -p "$dir"
  local item src dst
  for item in "${ins[@]}"; do
    src=${item%%:*}; dst=fw.hex
    [ "$item" != "$src" ] && dst=${item#*:}
    mkdir -p "$(dirname "$dir/$dst")"
    cp "$fixtures/$src" "$dir/$dst"
    [ -z "$first_in" ] && first_in=$dst
  done
  for item in "${copies[@]}"; do
    mkdir -p "$(dirname "$dir/${item#*:}")"
    cp "$BIN_DIR/${item%%:*}$EXE_SUFFIX" "$dir/${item#*:}"
  done
  for item in "${files[@]}"; do
    printf '%b' "${item#*=}" >"$dir/${item%%=*}"
  done
  for item in "${setups[@]}"; do (cd "$dir" && eval "$item"); done
  # The bytes the program was given, after the setups.
  [ -n "$first_in" ] && cp "$dir/$first_in" "$work_root/$name.before"

  local actual
  local -a command=("$BIN_DIR/$prog$EXE_SUFFIX")
  local prefix=$D
  [ -n "$bare" ] && prefix=
  if [ -n "$run" ] && [ "$PLATFORM" = windows ]; then
    command=("$BIN_DIR/launch.exe" $via_cmd $detached $kill_when $hold $hand $unescape "${envs[@]}" -- "$prefix${run//\//\\}")
    envs=()
  elif [ -n "$run" ]; then
    command=("${prefix:+./}$run")
  fi
  : >"$work_root/$name.err"
  # Exported, not given to env, which would take a program path holding
  # "=" for one more variable; only a preloaded library is given to env,
  # after timeout, which it must not reach.
  local -a preload=()
  (cd "$dir" && if [ -n "$merged" ]; then exec 2>&1; else exec 2>"$work_root/$name.err"; fi &&
      for item in "${host_envs[@]}"; do export "$item"; done &&
      for item in "${envs[@]}"; do
        if [[ $item == LD_PRELOAD=* ]]; then preload=(env "$item"); else export "$item"; fi
      done &&
      exec timeout 120 "${terminal[@]}" "${preload[@]}" $EXEC_PREFIX "${command[@]}" "$@" </dev/null) >"$work_root/$name.out"
  actual=$?

  local problems=()
  [ "$actual" = "$status" ] || problems+=("exit status $actual, expected $status")
  if [ -n "$stdout_file" ]; then cp "$stdout_file" "$work_root/$name.want"
  else printf '%s' "$stdout" >"$work_root/$name.want"; fi
  same_text stdout "$work_root/$name.want" "$work_root/$name.out"
  if [ -n "$stderr_like" ]; then
    grep -Eq "$stderr_like" "$work_root/$name.err" || problems+=("stderr does not match $stderr_like")
  else
    printf '%s' "$stderr" >"$work_root/$name.want"
    same_text stderr "$work_root/$name.want" "$work_root/$name.err"
  fi
  if [ -n "$first_in" ]; then
    local want=${after:-$work_root/$name.before}
    cmp -s "$dir/$first_in" "$want" ||
      problems+=("$first_in differs from ${after:+$(basename "$after")}${after:-its bytes before}")
  fi
  local check
  for check in "${checks[@]}"; do
    (cd "$dir" && eval "$check") >"$work_root/$name.check" 2>&1 ||
      problems+=("check failed: $check: $(head -c 300 "$work_root/$name.check")")
  done

  if [ ${#problems[@]} -eq 0 ]; then
    passed=$((passed + 1))
    printf 'ok     %s\n' "$name"
  else
    failed=$((failed + 1))
    printf 'FAILED %s: %s\n' "$name" "$prog $*"
    printf '  %s\n' "${problems[@]}"
    show "stdout" "$work_root/$name.out"
    show "expected stdout" "$work_root/$name.out.expected"
    show "stderr" "$work_root/$name.err"
    if [ -n "$stderr_like" ]; then
      printf '  expected stderr to match: %s\n' "$stderr_like"
    else
      show "expected stderr" "$work_root/$name.err.expected"
    fi
    echo "  the case's folder afterwards:"
    ls -la "$dir" | sed 's/^/    /'
  fi
}

for cases in "$@"; do
  # shellcheck source=/dev/null
  . "$cases"
done
printf '%d passed, %d failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
