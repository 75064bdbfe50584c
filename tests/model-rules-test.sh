#!/usr/bin/env bash
# The model table's compile-time check names the rule a row breaks and the
# row (its index, counting from 0): each rule broken in row 1 of a small
# table stops the compile with the rule's words and the index.
#
#   model-rules-test.sh CXX FWSTAMP_SOURCE_DIR
set -u
cxx=$1 src=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-model-rules.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/checks.sh"

good='modelRow("A", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000)'
breaks() {  # rule's words, the second row
  printf '#include "models.h"\ninline constexpr ModelConfig table[] = {\n  %s,\n  %s,\n};\nstatic_assert(modelTableKeepsTheRules<table>());\n' \
    "$good" "$2" >"$work/t.cpp"
  "$cxx" -std=c++20 -fsyntax-only -I "$src" "$work/t.cpp" >"$work/out" 2>&1
  local status=$?
  cat "$work/out"
  [ $status != 0 ] && grep -q "model row: $1" "$work/out" &&
    grep -Eq "modelRowKeepsTheRules(<table, 1>)?\\(1\\)" "$work/out"
}
check empty-name breaks 'the name is empty' 'modelRow("", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000)'
check same-name breaks 'an earlier row has this name' 'modelRow("A", 0xFFF80000, 0x0007E000, 0x06000000, 0x00070000)'
check unaligned-start breaks 'a region does not start on a 64 KiB boundary' \
  'modelRow("B", 0xFFF80000, 0x0007E000, 0x06001000, 0x00070000)'
check larger-than-the-image breaks 'a region is larger than the 2 MiB image' \
  'modelRow("B", 0xFFF80000, 0x0007E000, 0x06000000, 0x00210000)'
check beyond-32-bits breaks 'a region ends beyond 32 bits' \
  'modelRow("B", 0xFFFF0000, 0x00020000, 0x06000000, 0x00070000)'
built_in() {
  printf '#include "models.h"\nstatic_assert(modelTableKeepsTheRules<supportedModels>());\n' >"$work/t.cpp"
  "$cxx" -std=c++20 -fsyntax-only -I "$src" "$work/t.cpp"
}
check the-built-in-table-keeps-them built_in
checks_done
