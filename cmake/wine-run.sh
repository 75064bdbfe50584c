#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's own prefix: quiet, since
# Wine's own messages would land in the streams the tests compare, and
# without a display or the dialogs that offer downloads. The first run makes
# the prefix.
#
#   wine-run.sh PREFIX PROGRAM [ARGS...]
set -u
export WINEPREFIX=$1
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Without address randomization. Wine as Debian builds it runs without its
# preloader, so it reserves the page of the shared user data (0x7ffe0000)
# only after the C library has placed its heap, which randomization puts
# anywhere in the gigabyte after the loader (0x7d000000). About one start in
# several thousand the heap covers that page and the new process dies ("failed
# to map the shared user data"), which its parent sees as a failed
# CreateProcess: cmd.exe says it cannot recognize the command (9009), ninja
# and the test launcher report error 1359. Without randomization the heap
# starts right after the loader, far below the page; every process Wine
# starts inherits the setting. Where the system refuses it (some container
# sandboxes), Wine runs as it is.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  norandom=(setarch "$(uname -m)" -R)
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Tests may start together: one of them makes the prefix, the others wait.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "${norandom[@]}" wineboot --init && wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock" </dev/null >/dev/null 2>&1
fi
exec "${norandom[@]}" wine "$@"
