#!/usr/bin/env bash
# The CMake package's list of models (read from models.h when CMake
# configures) is fwstamp's own, as its usage text lists them.
#
#   package-models.sh CONFIG      (the build's fwtoolsConfig.cmake)
# Environment: BIN_DIR, EXEC_PREFIX, EXE_SUFFIX as for the cases.
set -u
: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
package=$(sed -n 's/^set(FWTOOLS_MODELS \(.*\))$/\1/p' "$1" | tr ';' '\n')
# The usage text's rows after "Supported Models": seven blanks and a name.
program=$(${EXEC_PREFIX:-} "$BIN_DIR/fwstamp${EXE_SUFFIX:-}" --help | tr -d '\r' |
  sed -n '/Supported Models/,$p' | tail -n +2 | sed -n 's/^       \([^ ].*\)$/\1/p')
echo "package: $(echo $package)"
echo "fwstamp: $(echo $program)"
[ -n "$program" ] && [ "$package" = "$program" ]
