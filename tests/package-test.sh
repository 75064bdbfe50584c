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

# Exactly these files: the programs, the README with the manual's pages
# beside it as its links name them (and on Linux the copyright file), the
# CMake package.
holds_programs_docs_and_the_cmake_package() {
  local doc=share/doc/fwtools page
  [ -n "$windows" ] && doc=doc
  {
    printf '%s\n' "bin/fwstamp$exe" "bin/toolshim$exe" "bin/linkshim$exe" "$doc/README.md" \
      lib/cmake/fwtools/fwtoolsConfig.cmake lib/cmake/fwtools/fwtoolsConfigVersion.cmake \
      lib/cmake/fwtools/fwtoolsStampHex.cmake
    [ -n "$windows" ] || echo "$doc/copyright"
    for page in "$here"/../docs/*.md; do echo "$doc/docs/$(basename "$page")"; done
  } | sort >"$work/files.want"
  (cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$work/files.got"
  diff "$work/files.want" "$work/files.got" &&
    [ -x "$bin/fwstamp$exe" ] && [ -x "$bin/toolshim$exe" ] && [ -x "$bin/linkshim$exe" ]
}
check holds-the-programs-the-docs-and-the-cmake-package holds_programs_docs_and_the_cmake_package

# The Debian package made beside the .tar.gz: the same files below /usr,
# the programs byte for byte, no dependencies. (tests/deb-test.sh installs
# it in a bare root.)
deb=$(find "$(dirname "$package")" -maxdepth 1 -name "fwtools_${version}_*.deb" | head -n 1)
deb_holds_the_same_files() {
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort >deb.files &&
    (cd "$root" && find . -type f | sed 's|^\./||' | sort) >tar.files &&
    diff tar.files deb.files && dpkg-deb -x "$deb" deb-root || return 1
  local program
  for program in fwstamp toolshim linkshim; do
    cmp "deb-root/usr/bin/$program" "$root/bin/$program" || return 1
  done
  dpkg-deb -f "$deb" Package Version Architecture Depends
  [ -z "$(dpkg-deb -f "$deb" Depends)" ] && [ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
}
if [ -z "$windows" ] && [ -n "$deb" ]; then
  check deb-holds-the-same-files-below-usr deb_holds_the_same_files
fi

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
