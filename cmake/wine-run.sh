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
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Tests may start together: one of them makes the prefix, the others wait.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot --init && wineserver -w
    fi
  ) 9>"$WINEPREFIX.lock" </dev/null >/dev/null 2>&1
fi
exec wine "$@"
