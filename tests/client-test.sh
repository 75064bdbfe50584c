#!/usr/bin/env bash
# The wrappers driven by real build systems, as users set them up: a
# toolchain folder whose xyz-elf-gcc.exe, xyz-elf-ar.exe and xyz-elf-ld.exe
# are the host's tools and whose *-wrapper.exe are copies of toolshim
# (linkshim for ld). CMake with Ninja, every response file forced, builds and
# runs a small project, and so does Meson; make compiles many files and links them from a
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
# The client's string defines and its include folder with a blank, as the
# compiler gets them called directly.
expected_output="hello from the wrappers, 42, 1.2.3 on my board"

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
    [ "$("$work/cmake-build/client")" = "$expected_output" ]
}
check cmake-ninja-builds-through-the-wrappers cmake_ninja_build

# Unix Makefiles, no response files, a build folder whose name holds a
# blank: every define and folder goes on the wrappers' own command lines.
cmake_make_build() {
  local build="$work/make build"
  cmake -S "$here/clients/cmake-project" -B "$build" -G "Unix Makefiles" \
    -DCMAKE_C_COMPILER="$tc/xyz-elf-gcc-wrapper.exe" -DCMAKE_AR="$tc/xyz-elf-ar-wrapper.exe" \
    -DCMAKE_C_LINK_EXECUTABLE="$tc/xyz-elf-ld-wrapper.exe --use-gcc-to-link <FLAGS> <CMAKE_C_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>" &&
    cmake --build "$build" -j2 -- VERBOSE=1 &&
    [ -z "$(find "$build" -name '*.rsp' | head -n 1)" ] &&
    [ "$("$build/client")" = "$expected_output" ]
}
check cmake-makefiles-builds-through-the-wrappers cmake_make_build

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
    [ "$(wc -l <objs.rsp)" = 201 ] && [ "$(./program)" = "sum 200 version 1.2.3" ]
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

# Checks that need a program the machine may lack: skipped with a line.
have() { command -v "$1" >/dev/null || { echo "SKIPPED $2 ($1 is not installed)"; return 1; }; }

# Meson, every response file forced (MESON_RSP_THRESHOLD=0): its files hold
# the defines' backslashes doubled and the arguments single-quoted, as GNU
# tools read them; the program prints what the direct build's prints.
meson_build() {
  local project=$here/clients/meson-project direct through
  MESON_RSP_THRESHOLD=0 CC="$tc/xyz-elf-gcc-wrapper.exe" meson setup "$work/meson-build" "$project" &&
    ninja -C "$work/meson-build" -v -d keeprsp &&
    [ -n "$(find "$work/meson-build" -name '*.rsp' | head -n 1)" ] &&
    CC=gcc meson setup "$work/meson-direct" "$project" && ninja -C "$work/meson-direct" || return 1
  direct=$("$work/meson-direct/client") through=$("$work/meson-build/client")
  printf 'direct:              %s\nthrough the wrapper: %s\n' "$direct" "$through"
  [ "$direct" = "$through" ]
}
have meson "a Meson build" && check meson-builds-through-the-wrappers meson_build

# Compiler caches and distributed compilers in front of the wrappers, as
# CMake's compiler launcher: skipped with a line where they are missing.

# ccache counts its hits; --print-stats gives one "name<TAB>count" a line.
ccache_stat() { ccache --print-stats | awk -v k="$1" '$1 == k { print $2 }'; }

# A rebuild is served from the cache; with the compiler check the README
# gives (the wrapper asked for its compiler's version), a wrapper that now
# runs another compiler gets no stale objects.
ccache_launcher() {
  export CCACHE_DIR=$work/ccache CCACHE_COMPILERCHECK='%compiler% -v'
  local tc2=$work/toolchain2
  mkdir -p "$tc2" && cp -P "$tc"/* "$tc2"/ || return 1
  cmake_configure "$work/ccache-build" -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DCMAKE_C_COMPILER="$tc2/xyz-elf-gcc-wrapper.exe" -DCMAKE_AR="$tc2/xyz-elf-ar-wrapper.exe" &&
    cmake --build "$work/ccache-build" || return 1
  ccache -z >/dev/null
  cmake --build "$work/ccache-build" --target clean && cmake --build "$work/ccache-build" || return 1
  local hits=$(( $(ccache_stat direct_cache_hit) + $(ccache_stat preprocessed_cache_hit) ))
  echo "rebuild: $hits hits, $(ccache_stat cache_miss) misses"
  [ "$hits" = 2 ] && [ "$(ccache_stat cache_miss)" = 0 ] || return 1
  # The toolchain's gcc is now clang: recompiled, not served.
  ln -sf "$(command -v clang)" "$tc2/xyz-elf-gcc.exe"
  ccache -z >/dev/null
  cmake --build "$work/ccache-build" --target clean && cmake --build "$work/ccache-build" || return 1
  hits=$(( $(ccache_stat direct_cache_hit) + $(ccache_stat preprocessed_cache_hit) ))
  echo "after the compiler changed: $hits hits, $(ccache_stat cache_miss) misses"
  [ "$hits" = 0 ] && [ "$(ccache_stat cache_miss)" = 2 ] &&
    [ "$("$work/ccache-build/client")" = "$expected_output" ]
}
have ccache ccache-in-front-of-the-wrappers && check ccache-in-front-of-the-wrappers ccache_launcher

ccache_compile_error() {
  export CCACHE_DIR=$work/ccache
  cmake_configure "$work/ccache-broken" -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCLIENT_BROKEN=ON ||
    return 1
  cmake --build "$work/ccache-broken" >"$work/ccache-broken.out" 2>&1
  local status=$?
  cat "$work/ccache-broken.out"
  [ $status != 0 ] && grep -q "broken.c.*error: .undeclared_name. undeclared" "$work/ccache-broken.out"
}
have ccache ccache-compile-error-stops-the-build &&
  check ccache-compile-error-stops-the-build ccache_compile_error

# distcc: a distccd of the test's own on 127.0.0.1 only, allowed to run the
# wrapper by its absolute path (DISTCC_CMDLIST), stopped by its pid; the
# client may not fall back to compiling locally, so the jobs went there.
distcc_launcher() {
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  # Started as root, distccd runs as an unprivileged user: a folder of its
  # own for its files, its temporary ones and the toolchain it runs, in
  # /tmp, not in the caller's TMPDIR, which that user may not reach.
  local d
  d=$(mktemp -d /tmp/fwtools-distccd.XXXXXX) && chmod 1777 "$d" && mkdir -p "$work/distcc" &&
    mkdir "$d/toolchain" && cp -P "$tc"/* "$d/toolchain/" && chmod 755 "$d/toolchain" || return 1
  printf '%s\n' "$d/toolchain/xyz-elf-gcc-wrapper.exe" >"$d/cmdlist"
  TMPDIR=$d DISTCC_CMDLIST=$d/cmdlist DISTCC_CMDLIST_NUMWORDS=1 distccd --daemon \
    --allow 127.0.0.1 --listen 127.0.0.1 --port "$port" --jobs 2 --pid-file "$d/pid" \
    --log-file "$d/log" --log-level info || return 1
  local i
  for ((i = 0; i < 100; i++)); do [ -s "$d/pid" ] && break; sleep 0.05; done
  DISTCC_HOSTS="127.0.0.1:$port/2" DISTCC_FALLBACK=0 DISTCC_DIR=$work/distcc \
    cmake_configure "$work/distcc-build" -DCMAKE_C_COMPILER_LAUNCHER=distcc \
    -DCMAKE_C_COMPILER="$d/toolchain/xyz-elf-gcc-wrapper.exe" &&
    DISTCC_HOSTS="127.0.0.1:$port/2" DISTCC_FALLBACK=0 DISTCC_DIR=$work/distcc \
      cmake --build "$work/distcc-build"
  local status=$?
  kill "$(cat "$d/pid")"
  grep -E "COMPILE_OK|ERROR|refus" "$d/log"
  cp "$d/log" "$work/distccd.log"
  rm -rf "$d"
  [ $status = 0 ] && [ "$(grep -c COMPILE_OK "$work/distccd.log")" -ge 2 ] &&
    [ "$("$work/distcc-build/client")" = "$expected_output" ]
}
have distccd distcc-in-front-of-the-wrappers && check distcc-in-front-of-the-wrappers distcc_launcher

checks_done
