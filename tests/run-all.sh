#!/usr/bin/env bash
# Builds every flavour this machine can build and runs all of its tests:
# the native build, then the Windows executables (mingw-w64) under Wine.
set -eu
cd "$(dirname "$0")/.."

cmake --preset default
cmake --build --preset default
ctest --preset default

# The release package, as a user unpacks it.
cmake --workflow --preset dist-native
tests/package-test.sh "$PWD"/build/dist-native/fwtools-*.tar.gz "$PWD/build/default/bin"

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
  if [ "${CI:-}" = true ]; then
    echo "CI needs g++-mingw-w64-x86-64-posix and wine64 for the Windows cases" >&2
    exit 1
  fi
  echo "SKIPPED: the Windows cases (install g++-mingw-w64-x86-64-posix and wine64 to run them)"
  exit 0
fi

# A prefix of our own, made without network or display.
export WINEPREFIX=$PWD/build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
[ -f "$WINEPREFIX/system.reg" ] || wineboot --init
# One server for the whole suite, not one per test.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
trap 'wineserver -k || true' EXIT
# Wine's own background processes start with the first program and inherit
# its streams; started here, they hold no test's output pipe open.
wine cmd /c exit </dev/null >/dev/null 2>&1
# Wine takes its ANSI code page from the Unix locale: the Unicode cases run
# under 1252 and 932, compiled here when the machine lacks them.
for locale in en_US ja_JP; do
  [ -d build/windows/locales/$locale.UTF-8 ] || {
    mkdir -p build/windows/locales
    localedef -i $locale -f UTF-8 build/windows/locales/$locale.UTF-8 || true
  }
done
cmake --preset windows
cmake --build --preset windows
ctest --preset windows

cmake --workflow --preset dist-windows
EXEC_PREFIX=wine tests/package-test.sh "$PWD"/build/dist-windows/fwtools-*-win64.zip "$PWD/build/windows/bin"
