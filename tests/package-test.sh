#!/usr/bin/env bash
# The release package as a user gets it: unpacked into an empty folder, its
# fwstamp stamps a copy of the sample and a wrapper copied out of it runs a
# stand-in tool beside it; on Windows (under Wine) the version resource of
# each .exe says the project's version and each imports only the system's
# own DLLs; on Linux the programs are static. `cmake --install` of the
# build the package came from gives the same files.
#
#   package-test.sh PACKAGE TOOLS BUILD
#
# PACKAGE: the .zip (Windows) or .tar.gz (Linux); TOOLS: the folder of the
# test build's stand-ins (argdump, and verinfo.exe on Windows); BUILD: the
# package's build folder. EXEC_PREFIX runs a Windows program (wine).
set -u
here=$(cd "$(dirname "$0")" && pwd)
package=$1 tools=$2 build=$3
EXEC_PREFIX=${EXEC_PREFIX:-}
version=$(sed -n 's/^project(fwtools VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")
work=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/checks.sh"

case $package in
  *.zip) windows=1 exe=.exe; (cd "$work" && unzip -q "$package") ;;
  *) windows= exe=; tar -xzf "$package" -C "$work" ;;
esac
root=$(basename "$package"); root=${root%.zip}; root=${root%.tar.gz}
bin=$root/bin

named() {
  [[ $(basename "$package") == fwtools-$version-* ]] && [ -d "$work/$root" ]
}
check package-named-for-the-version named

holds_programs_and_readme() {
  local doc=$root/share/doc/fwtools
  [ -n "$windows" ] && doc=$root/doc
  ls -R "$root"
  [ -x "$bin/fwstamp$exe" ] && [ -x "$bin/toolshim$exe" ] && [ -x "$bin/linkshim$exe" ] &&
    [ -f "$doc/README.md" ] && [ -f "$root/lib/cmake/fwtools/fwtoolsConfig.cmake" ] &&
    [ -f "$root/lib/cmake/fwtools/fwtoolsConfigVersion.cmake" ] &&
    [ -f "$root/lib/cmake/fwtools/fwtoolsStampHex.cmake" ] &&
    [ "$(find "$root" -type f | wc -l)" = 7 ]
}
check holds-the-programs-the-readme-and-the-cmake-package holds_programs_and_readme

install_gives_the_package() {
  cmake --install "$build" --prefix "$work/installed" >/dev/null &&
    diff -r "$root" "$work/installed"
}
check install-gives-the-packaged-files install_gives_the_package

stamps_the_sample() {
  cp "$here/../examples/sample-app.hex" sample.hex
  $EXEC_PREFIX "$bin/fwstamp$exe" -m ZR4_PLUS sample.hex && cmp sample.hex "$here/fixtures/sample-app.stamped.hex"
}
check stamps-the-sample stamps_the_sample

wrapper_runs_the_tool() {
  mkdir -p toolchain
  cp "$bin/linkshim$exe" toolchain/xyz-elf-ld-wrapper.exe
  cp "$tools/argdump$exe" toolchain/xyz-elf-gcc.exe
  printf -- '-o\nout.elf\n' >toolchain/objs.rsp
  cd toolchain || return 1
  local out
  out=$(COMSPEC= $EXEC_PREFIX ./xyz-elf-ld-wrapper.exe --use-gcc-to-link @objs.rsp --exit=3 | tr -d '\r')
  local status=$?
  echo "$out"
  [ "$out" = $'[-o]\n[out.elf]\n[--exit=3]' ]
}
check wrapper-runs-the-tool-beside-it wrapper_runs_the_tool

if [ -n "$windows" ]; then
  version_resource() {
    local program want got
    for program in fwstamp toolshim linkshim; do
      got=$($EXEC_PREFIX "$tools/verinfo.exe" "$bin/$program.exe" | tr -d '\r' | sed 's/^[^:]*: //')
      echo "$got"
      want="fixed $version.0 $version.0"
      grep -qx "$want" <<<"$got" &&
        grep -qx "FileVersion=$version" <<<"$got" &&
        grep -qx "ProductVersion=$version" <<<"$got" &&
        grep -qx "CompanyName=Tarnwell Devices Ltd." <<<"$got" &&
        grep -qx "ProductName=fwtools" <<<"$got" &&
        grep -qx "OriginalFilename=$program.exe" <<<"$got" &&
        grep -q "^FileDescription=." <<<"$got" || return 1
    done
  }
  check version-resource-says-the-version version_resource

  system_dlls_only() {
    local program dlls
    for program in fwstamp toolshim linkshim; do
      dlls=$(x86_64-w64-mingw32-objdump -p "$bin/$program.exe" | sed -n 's/^\s*DLL Name: //p' | sort | tr '\n' ' ')
      echo "$program.exe: $dlls"
      [ "$dlls" = "KERNEL32.dll msvcrt.dll " ] || return 1
    done
  }
  check imports-only-system-dlls system_dlls_only
else
  static_programs() {
    local program
    for program in fwstamp toolshim linkshim; do
      file "$bin/$program" | tee /dev/stderr | grep -q 'statically linked' || return 1
    done
  }
  check programs-are-static static_programs

  # The package's own CMake package stamps a firmware build.
  cmake_package_stamps() {
    cmake -S "$here/clients/firmware-project" -B firmware -G Ninja -DCMAKE_PREFIX_PATH="$work/$root" &&
      cmake --build firmware && grep -q '^:10001000FE12' firmware/app.hex
  }
  check cmake-package-stamps-a-firmware-build cmake_package_stamps
fi

checks_done
