#!/usr/bin/env bash
# Builds ninja.exe and GNU make.exe for Windows from Debian's own source
# packages, cross-compiled with mingw-w64, so that the Windows client test
# drives the wrappers with the build tools Windows users run. Built once:
# with both programs in OUT it does nothing. The sources come through apt
# with a private state folder and deb-src entries for the archives and
# suites of the machine's own deb entries (apt checks their signatures), so
# neither root nor a change to the machine's apt setup is needed.
#
#   windows-build-tools.sh OUT
set -eu
out=$1
[ -f "$out/ninja.exe" ] && [ -f "$out/make.exe" ] && exit 0
mkdir -p "$out"
# Two test builds may ask at once: one builds, the other waits.
exec 9>"$out.lock"
flock 9
[ -f "$out/ninja.exe" ] && [ -f "$out/make.exe" ] && exit 0

work=$out/work
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"

# deb-src twins of the machine's deb entries.
"$(dirname "$0")/apt-source-twins.sh" /etc/apt "$work/apt/sources"
apt=(apt-get -q -o Dir::Etc::SourceList="$work/apt/sources/sources.list"
     -o Dir::Etc::SourceParts="$work/apt/sources/parts"
     -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
     -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)")
"${apt[@]}" update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
(cd "$work" && "${apt[@]}" source ninja-build make-dfsg) >>"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; exit 1; }
ninja_src=$(echo "$work"/ninja-build-*/)
make_src=$(echo "$work"/make-dfsg-*/)

cc=x86_64-w64-mingw32-gcc-posix
cxx=x86_64-w64-mingw32-g++-posix

# ninja: its own generator writes a build file for mingw, which the
# machine's ninja runs. It links statically.
mkdir -p "$work/ninja"
(cd "$work/ninja" &&
   CXX=$cxx AR=x86_64-w64-mingw32-ar LDFLAGS=-s python3 "$ninja_src/configure.py" \
     --platform=mingw >/dev/null 2>&1 &&
   ninja -j2 ninja.exe >build.log 2>&1) || { cat "$work/ninja/build.log" >&2; exit 1; }

# make: the sources and flags its Windows build script names (that script
# is for cmd.exe), compiled here two at a time.
obj=$work/make
mkdir -p "$obj/src" "$obj/lib"
cp "$make_src/src/config.h.W32" "$obj/src/config.h"
cp "$make_src/lib/glob.in.h" "$obj/lib/glob.h"
cp "$make_src/lib/fnmatch.in.h" "$obj/lib/fnmatch.h"
mapfile -t units < <(tr -d '\r' <"$make_src/build_w32.bat" |
  sed -n 's/^call :Compile \([^ ]*\).*/\1/p' | grep -v dirent)
for unit in "${units[@]}"; do mkdir -p "$obj/$(dirname "$unit")"; done
(cd "$make_src" && printf '%s\n' "${units[@]}" |
  xargs -P2 -I{} $cc -mthreads -O2 -std=gnu99 -w -I"$obj/src" -Isrc -I"$obj/lib" -Ilib \
    -Isrc/w32/include -DWINDOWS32 -DHAVE_CONFIG_H -c {}.c -o "$obj/{}.o")
objects=()
for unit in "${units[@]}"; do objects+=("$obj/$unit.o"); done
$cc -mthreads -s -static -o "$obj/make.exe" "${objects[@]}" -ladvapi32

cp "$work/ninja/ninja.exe" "$obj/make.exe" "$out/"
rm -rf "$work"
