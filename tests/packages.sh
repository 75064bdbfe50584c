#!/usr/bin/env bash
# Makes sure the Debian packages that the build and the tests need are
# installed: as root it installs the missing ones (one apt-get step), else it
# prints the command that would and fails. With all of them there it does
# nothing. Further package names may be given (CI's own extras).
#
#   packages.sh [PACKAGE...]
set -eu

packages=(
  cmake ninja-build make g++   # the build
  clang lld                    # the second compiler, natively and for Windows
  libgtest-dev                 # unit tests
  binutils srecord             # objcopy writes HEX files, srec_cat reads them back
  python3 perl file unzip      # the scripted checks
  locales                      # localedef, for Wine's ANSI code pages
  g++-mingw-w64-x86-64-posix   # the Windows executables
  wine wine64                  # ... and their tests
  ccache distcc                # compiler caches in front of the wrappers
  meson                        # a build system writing GNU-style response files
  bubblewrap                   # a sandbox with a pid namespace of its own
  dpkg-dev                     # unpacks the sources of ninja.exe and make.exe for Windows
  "$@"
)

if ! command -v dpkg-query >/dev/null; then
  echo "Not a Debian system: make sure these (or their equivalents) are installed: ${packages[*]}" >&2
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null)" = "ii " ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" != 0 ]; then
  echo "The tests need these packages: ${missing[*]}. Install them as root:" >&2
  echo "  apt-get update && ${install[*]}" >&2
  exit 1
fi
echo "Installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
"${install[@]}"
