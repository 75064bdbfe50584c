#!/usr/bin/env bash
# Configures a preset with the tests, builds it and runs its tests: the
# steps CI runs for the sanitizer build here and for the MSVC build on a
# hosted Windows runner, so that the one script serves both.
#
#   build-and-test.sh PRESET [CMAKE-ARGS...]
set -eu
cd "$(dirname "$0")/.."
preset=$1
shift
cmake --preset "$preset" -DFWTOOLS_TESTS=ON "$@"
cmake --build --preset "$preset"
ctest --preset "$preset"
