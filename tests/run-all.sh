#!/usr/bin/env bash
# Builds every flavour this machine can build and runs all of its tests.
set -eu
cd "$(dirname "$0")/.."
cmake --preset default
cmake --build --preset default
ctest --preset default
