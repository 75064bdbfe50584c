#!/usr/bin/env bash
# The Windows wrappers driven by the build tools Windows users run, ninja.exe
# and GNU make.exe (tests/windows-build-tools.sh builds them), under Wine,
# with a stand-in toolchain whose outputs list what each step received. The
# project sits in a folder whose name holds blanks and non-ASCII characters;
# see its build.ninja and Makefile for how they name the wrappers. A compile
# error stops both builds with the compiler's message and a failure status.
#
# Environment: BIN_DIR (the built .exe files), EXEC_PREFIX (runs a Windows
# program), BUILD_TOOLS (the folder of ninja.exe and make.exe).
set -u
: "${BIN_DIR:?}" "${EXEC_PREFIX:?}" "${BUILD_TOOLS:?}"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/checks.sh"
read -r -a exec_prefix <<<"$EXEC_PREFIX"

work=${TMPDIR:-/tmp}/fwtools-windows-clients-$$-$RANDOM
trap 'rm -rf "$work"' EXIT
project="$work/Prüfung mit Leerzeichen"
mkdir -p "$project/tools/bin"
cp -r "$here/clients/windows-project/." "$project/"
tc=$project/tools/bin
for tool in gcc ar; do
  cp "$BIN_DIR/mini-toolchain.exe" "$tc/xyz-elf-$tool.exe"
  cp "$BIN_DIR/toolshim.exe" "$tc/xyz-elf-$tool-wrapper.exe"
done
# No xyz-elf-ld.exe: the links go through the gcc driver.
cp "$BIN_DIR/linkshim.exe" "$tc/xyz-elf-ld-wrapper.exe"

# Runs a build tool in the project folder, keeping its output in $1.out.
build() {
  local log=$work/$1.out tool=$BUILD_TOOLS/$2.exe
  shift 2
  (cd "$project" && "${exec_prefix[@]}" "$tool" "$@") >"$log" 2>&1
  local status=$?
  tr -d '\r' <"$log"
  return $status
}

# What a compile of SRC into OBJ leaves: the arguments given on the
# wrapper's command line (after OBJ), then those of the response file, with
# the define that it quotes arriving as one argument.
object() {
  local src=$1 obj=$2
  shift 2
  echo "object $src"
  printf '[%s]\n' "$@" -c -O1 "-DMSG=hi there" "$src" -o "$obj"
}
# Two compiles received the same arguments: all but the output's name.
same_arguments() { diff <(sed '$d' "$project/$1") <(sed '$d' "$project/$2"); }

ninja_build() {
  build ninja ninja || return 1
  local defs=('-DVERSION="1.2.3"' '-Imy sdk/include' '-DMASK=1<<4' '-DRD=R&D' '-DC=a^b')
  { echo "linked by xyz-elf-gcc"; object src/main.c obj/main.o "${defs[@]}"
    echo "archive obj/libparts.a"; object src/a.c obj/a.o "${defs[@]}" '-DFMT="%d %OS%"'
    object src/b.c obj/b.o "${defs[@]}"
  } >"$work/expected"
  diff "$work/expected" "$project/app.elf" &&
    same_arguments obj/main.o direct/main.o && same_arguments obj/a.o direct/a.o &&
    # Built: a second run has nothing to do.
    build ninja-again ninja && grep -q "no work to do" "$work/ninja-again.out"
}
check ninja-builds-through-the-wrappers ninja_build

make_build() {
  build make make -j2 program.elf direct-main.o || return 1
  local defs=('-DVERSION="1.2.3"' '-Imy sdk/include' '-DMASK=1<<4' '-DRD=R&D')
  {
    echo "linked by xyz-elf-gcc"
    for i in $(seq 1 24); do object "src/f$i.c" "f$i.o" "${defs[@]}"; done
    object src/main.c main.o "${defs[@]}"
  } >"$work/expected"
  diff "$work/expected" "$project/program.elf" && same_arguments main.o direct-main.o
}
check make-j2-builds-through-the-wrappers make_build

compile_error() {  # tool, its failure status, the output's mark of a failed step, arguments
  local tool=$1 status=$2 mark=$3
  shift 3
  build "$tool-broken" "$tool" "$@"
  [ $? = "$status" ] &&
    grep -q "src/broken.c:2:10: error: 'undeclared_name' undeclared" "$work/$tool-broken.out" &&
    grep -q "$mark" "$work/$tool-broken.out" && [ ! -e "$project/obj/broken.o" ] &&
    [ ! -e "$project/broken.o" ]
}
check ninja-compile-error-stops-the-build compile_error ninja 1 "FAILED: obj/broken.o" broken
check make-compile-error-stops-the-build compile_error make 2 "broken.o\] Error 1" -j2 broken

checks_done
