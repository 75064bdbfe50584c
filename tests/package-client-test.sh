#!/usr/bin/env bash
# fwtools as a firmware team adds it to a CMake build: installed to a prefix,
# found with find_package(fwtools), and fwtools_add_hex() turning an ELF,
# linked by the host's gcc with a linker script that places the image header,
# into a stamped Intel HEX file. The checksum is checked independently.
#
# Environment: BIN_DIR, the folder of the built programs (in the build folder
# that is installed).
set -u
: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-package-client.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$here/checks.sh"
project=$here/clients/firmware-project
prefix=$work/prefix
cmake --install "$BIN_DIR/.." --prefix "$prefix" >/dev/null

# The image bytes of an Intel HEX file of one extended linear address, and
# the checksum the header asks for, summed here.
hex_checksum_ok() {  # file
  python3 - "$1" <<'PY'
import sys
image, base = {}, 0
for line in open(sys.argv[1]):
    line = line.strip()
    count, address, kind = int(line[1:3], 16), int(line[3:7], 16), int(line[7:9], 16)
    data = bytes.fromhex(line[9:9 + 2 * count])
    if kind == 4:
        base = int.from_bytes(data, "big") << 16
    elif kind == 0:
        for i, b in enumerate(data):
            image[base + address + i] = b
byte = lambda a: image.get(a, 0xFF)
word = lambda a, n: int.from_bytes(bytes(byte(a + i) for i in range(n)), "little")
region = 0x06000000
step, start, end = word(region + 18, 2), word(region + 20, 4), word(region + 28, 4)
want = sum(byte(a) for a in range(start, end, step)) & 0xFFFF
got = word(region + 16, 2)
print(f"stamped {got:04x}, summed {want:04x}")
sys.exit(0 if got == want and got != 0 else 1)
PY
}

builds_a_stamped_hex() {
  cmake -S "$project" -B "$work/good" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" &&
    cmake --build "$work/good" && hex_checksum_ok "$work/good/app.hex" &&
    # Up to date: nothing runs again.
    cmake --build "$work/good" -- -n -d explain 2>&1 | tee "$work/again" &&
    grep -q "no work to do" "$work/again"
}
check fwtools-add-hex-writes-a-stamped-file builds_a_stamped_hex

# The project's test checks the stamp: it passes on the stamped image, and
# fails with the mismatch line once a data byte in the checksum's range is
# changed.
stamp_checked_by_a_test() {
  ctest --test-dir "$work/good" -V >"$work/ctest.out" 2>&1 || { cat "$work/ctest.out"; return 1; }
  grep -q "Checksum correct: [0-9A-F]\{4\}$" "$work/ctest.out" || { cat "$work/ctest.out"; return 1; }
  cp "$work/good/app.hex" "$work/good/app.hex.stamped"
  # The first data byte at region offset 0x20, the range's first.
  python3 - "$work/good/app.hex" <<'PY'
import sys
lines = open(sys.argv[1]).read().split("\n")
for i, line in enumerate(lines):
    if line.startswith(":10002000"):
        lines[i] = line[:9] + "%02X" % (int(line[9:11], 16) ^ 0x01) + line[11:]
        break
open(sys.argv[1], "w").write("\n".join(lines))
PY
  ctest --test-dir "$work/good" --output-on-failure >"$work/ctest.out" 2>&1
  local status=$?
  cat "$work/ctest.out"
  cp "$work/good/app.hex.stamped" "$work/good/app.hex"
  [ $status != 0 ] && grep -q "Checksum mismatch: stored [0-9A-F]\{4\}, computed [0-9A-F]\{4\}" "$work/ctest.out"
}
check fwtools-check-hex-tests-the-stamp stamp_checked_by_a_test

broken_header_fails() {
  cmake -S "$project" -B "$work/broken" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DBROKEN_HEADER=ON || return 1
  local status
  for attempt in 1 2; do  # and again: a failed stamp is never up to date
    cmake --build "$work/broken" >"$work/broken.out" 2>&1
    status=$?
    cat "$work/broken.out"
    # The -Q diagnostics in the error, and no unstamped file left.
    [ $status != 0 ] && grep -q "^Invalid file header" "$work/broken.out" &&
      grep -q "check_end\[.*\] .*Invalid file header" "$work/broken.out" &&
      [ ! -e "$work/broken/app.hex" ] && [ ! -e "$work/broken/app.hex.unstamped" ] || return 1
  done
}
check broken-header-fails-the-build-and-leaves-no-hex broken_header_fails

# The manual's make recipe on the same ELF files: a stamped HEX file from
# the good one; from the one with the broken header, a failure and neither
# the HEX file nor its temporary one.
make_recipe() {
  local dir=$1 status
  mkdir -p "$work/make-$dir" && cp "$work/$dir/app" "$work/make-$dir/app.elf" || return 1
  PATH=$prefix/bin:$PATH make -C "$work/make-$dir" -f "$project/stamp.mk" >"$work/make-$dir.out" 2>&1
  status=$?
  cat "$work/make-$dir.out"
  return $status
}
make_recipe_stamps() {
  make_recipe good && hex_checksum_ok "$work/make-good/app.hex" &&
    cmp "$work/make-good/app.hex" "$work/good/app.hex" &&
    ! make_recipe broken && grep -q "^Invalid file header" "$work/make-broken.out" &&
    [ ! -e "$work/make-broken/app.hex" ] && [ ! -e "$work/make-broken/app.hex.unstamped" ]
}
check make-recipe-stamps-or-leaves-nothing make_recipe_stamps

unknown_model_refused() {
  cmake -S "$project" -B "$work/unknown" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    -DMODEL=ZR5 >"$work/unknown.out" 2>&1
  local status=$?
  cat "$work/unknown.out"
  [ $status != 0 ] && grep -q 'unknown model "ZR5"; the models: ZR4_PLUS, BDX7100' "$work/unknown.out"
}
check unknown-model-refused-at-configure-time unknown_model_refused

# A cross-compiling toolchain file confines packages to its root path; the
# package is found all the same when fwtools_DIR names its folder.
cross_toolchain_finds_the_package() {
  cat >"$work/toolchain.cmake" <<CMAKE
set(CMAKE_FIND_ROOT_PATH /nonexistent)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
CMAKE
  cmake -S "$project" -B "$work/cross" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -Dfwtools_DIR="$prefix/lib/cmake/fwtools" && cmake --build "$work/cross" &&
    hex_checksum_ok "$work/cross/app.hex"
}
check found-under-a-cross-toolchain cross_toolchain_finds_the_package

# A request for 1.0 or 2.0 finds this version (2.0 changed only what the
# wrappers forward); one for a later version does not.
version_checked() {
  local v
  for v in 1.0 2.0 3.0; do
    mkdir -p "$work/v$v" &&
      printf 'cmake_minimum_required(VERSION 3.25)\nproject(v NONE)\nfind_package(fwtools %s CONFIG REQUIRED)\n' \
        "$v" >"$work/v$v/CMakeLists.txt" || return 1
  done
  cmake -S "$work/v1.0" -B "$work/v1.0/b" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null &&
    cmake -S "$work/v2.0" -B "$work/v2.0/b" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null &&
    ! cmake -S "$work/v3.0" -B "$work/v3.0/b" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null 2>&1
}
check version-file-takes-1.0-and-2.0 version_checked

checks_done
