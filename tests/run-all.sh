#!/usr/bin/env bash
# Builds every flavour and runs all of its tests: the native build (with GCC,
# then clang) and its release package, then the Windows executables (mingw-w64
# g++, then clang and lld) under Wine and their package. Run as root, it first
# installs the Debian packages it needs.
set -eu
cd "$(dirname "$0")/.."
tests/packages.sh

cmake --preset default -DFWTOOLS_TESTS=ON
cmake --build --preset default
ctest --preset default

# The same with clang.
cmake --preset clang -DFWTOOLS_TESTS=ON
cmake --build --preset clang
ctest --preset clang

# The release package, as a user unpacks it.
cmake --workflow --preset dist-native
tests/package-test.sh "$PWD"/build/dist-native/fwtools-*.tar.gz "$PWD/build/default/bin" \
  "$PWD/build/dist-native"

cmake --preset windows -DFWTOOLS_TESTS=ON
cmake --build --preset windows
# The tests run each program through cmake/wine-run.sh, which sets Wine's
# environment and makes the prefix; here one Wine server serves the whole
# suite, not one each, and Wine's background processes, started first,
# hold no test's output open.
wine_run=(bash "$PWD/cmake/wine-run.sh" "$PWD/build/windows/wineprefix")
export WINEPREFIX=$PWD/build/windows/wineprefix
"${wine_run[@]}" cmd /c exit </dev/null >/dev/null 2>&1
wineserver -w
wineserver -p
trap 'wineserver -k || true' EXIT
"${wine_run[@]}" cmd /c exit </dev/null >/dev/null 2>&1
ctest --preset windows
# The Windows executables built by clang and lld, in the same Wine prefix.
cmake --preset windows-clang -DFWTOOLS_TESTS=ON
cmake --build --preset windows-clang
ctest --preset windows-clang

cmake --workflow --preset dist-windows
EXEC_PREFIX="${wine_run[*]}" tests/package-test.sh "$PWD"/build/dist-windows/fwtools-*-win64.zip \
  "$PWD/build/windows/bin" "$PWD/build/dist-windows"
