#!/usr/bin/env bash
# The CMake package's list of models (read from models.h when CMake
# configures) is fwstamp's own, as its usage text lists them, and a change
# to models.h makes the build run CMake again (the build's regeneration
# step depends on it, whichever the generator).
#
#   package-models.sh CONFIG      (the build's fwtoolsConfig.cmake, in its
#                                  binary folder)
# Environment: BIN_DIR, EXEC_PREFIX, EXE_SUFFIX as for the cases.
set -u
: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
package=$(sed -n 's/^set(FWTOOLS_MODELS \(.*\))$/\1/p' "$1" | tr ';' '\n')
# The usage text's rows after "Supported Models": seven blanks and a name.
program=$(${EXEC_PREFIX:-} "$BIN_DIR/fwstamp${EXE_SUFFIX:-}" --help | tr -d '\r' |
  sed -n '/Supported Models/,$p' | tail -n +2 | sed -n 's/^       \([^ ].*\)$/\1/p')
echo "package: $(echo $package)"
echo "fwstamp: $(echo $program)"
[ -n "$program" ] && [ "$package" = "$program" ] || exit 1
build=$(dirname "$1")
regeneration=$(grep -s -A30 'RERUN_CMAKE' "$build/build.ninja"; cat "$build/CMakeFiles/Makefile.cmake" 2>/dev/null)
if ! grep -q 'fwstamp/models\.h' <<<"$regeneration"; then
  echo "models.h is not among the files whose change runs CMake again"
  exit 1
fi
