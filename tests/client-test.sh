#!/usr/bin/env bash
# The wrappers driven by real build systems, as users set them up: a
# toolchain folder whose xyz-elf-gcc.exe, xyz-elf-ar.exe and xyz-elf-ld.exe
# are the host's tools and whose *-wrapper.exe are copies of toolshim
# (linkshim for ld). CMake with Ninja, every response file forced, builds and
# runs a small project; make compiles many files and links them from a
# response file through "--use-gcc-to-link"; a compile error stops both
# with the compiler's message.
#
# Environment: BIN_DIR, the folder of the built programs.
set -u
: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
here=$(cd "$(dirname "$0")" && pwd)
# The wrappers lower-case their path on POSIX: a folder without capitals.
work=${TMPDIR:-/tmp}/fwtools-clients-$$-$RANDOM
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
case $work in *[A-Z]*) echo "the work folder $work holds capitals" >&2; exit 1 ;; esac
. "$(dirname "$0")/checks.sh"

tc=$work/toolchain
mkdir -p "$tc"
ln -s "$(command -v gcc)" "$tc/xyz-elf-gcc.exe"
ln -s "$(command -v ar)" "$tc/xyz-elf-ar.exe"
ln -s "$(command -v ld)" "$tc/xyz-elf-ld.exe"
for tool in gcc ar; do cp "$BIN_DIR/toolshim" "$tc/xyz-elf-$tool-wrapper.exe"; done
cp "$BIN_DIR/linkshim" "$tc/xyz-elf-ld-wrapper.exe"
export -n COMSPEC

cmake_configure() {  # build folder, more cache settings
  local build=$1; shift
  cmake -S "$here/clients/cmake-project" -B "$build" -G Ninja --no-warn-unused-cli \
    -DCMAKE_C_COMPILER="$tc/xyz-elf-gcc-wrapper.exe" \
    -DCMAKE_AR="$tc/xyz-elf-ar-wrapper.exe" \
    -DCMAKE_C_LINK_EXECUTABLE="$tc/xyz-elf-ld-wrapper.exe --use-gcc-to-link <FLAGS> <CMAKE_C_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>" \
    -DCMAKE_C_USE_RESPONSE_FILE_FOR_OBJECTS=1 \
    -DCMAKE_C_USE_RESPONSE_FILE_FOR_INCLUDES=1 \
    -DCMAKE_C_USE_RESPONSE_FILE_FOR_LIBRARIES=1 \
    -DCMAKE_NINJA_FORCE_RESPONSE_FILE=1 "$@"
}

cmake_ninja_build() {
  cmake_configure "$work/cmake-build" &&
    cmake --build "$work/cmake-build" -v -- -d keeprsp &&
    # The generator's response files were there and were read.
    [ -n "$(find "$work/cmake-build" -name '*.rsp' | head -n 1)" ] &&
    [ "$("$work/cmake-build/client")" = "hello from the wrappers, 42" ]
}
check cmake-ninja-builds-through-the-wrappers cmake_ninja_build

cmake_compile_error() {
  cmake_configure "$work/cmake-broken" -DCLIENT_BROKEN=ON || return 1
  cmake --build "$work/cmake-broken" >"$work/cmake-broken.out" 2>&1
  local status=$?
  cat "$work/cmake-broken.out"
  [ $status != 0 ] && grep -q "broken.c.*error: .undeclared_name. undeclared" "$work/cmake-broken.out"
}
check cmake-compile-error-stops-the-build cmake_compile_error

make_build() {
  mkdir -p "$work/make" && cd "$work/make" &&
    make -j2 -f "$here/clients/make-project/Makefile" TC="$tc" N=200 program &&
    [ "$(wc -l <objs.rsp)" = 201 ] && [ "$(./program)" = "sum 200" ]
}
check make-links-many-objects-from-a-response-file make_build

make_compile_error() {
  mkdir -p "$work/make-broken" && cd "$work/make-broken" || return 1
  make -f "$here/clients/make-project/Makefile" TC="$tc" broken >out 2>&1
  local status=$?
  cat out
  [ $status != 0 ] && grep -q "broken.c.*error: .undeclared_name. undeclared" out &&
    grep -q "Error 1" out
}
check make-compile-error-stops-the-build make_compile_error

checks_done
