#!/usr/bin/env bash
# Runs the README's first command (build and stamp the sample), or with
# "full" both of its commands, on a fresh machine of our kind: a bare Debian
# root made with debootstrap, holding only a compiler, CMake, Ninja, make,
# python3 and perl, then entered with chroot (with "full", twice: with a
# clean environment and as a login shell). Needs root and debootstrap.
#
#   fresh-machine.sh ROOT [full]
#
# ROOT is made anew when it holds no system yet; the sources are copied into
# ROOT/src each time.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
root=$1 mode=${2:-first}

# The machine's own Debian archive and release, as its apt sources name them.
archive=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n 1)
[ -n "$archive" ] || archive=$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")

if [ ! -f "$root/etc/debian_version" ]; then
  debootstrap --variant=minbase --include=g++,clang,cmake,ninja-build,make,python3,perl \
    "$suite" "$root" "$archive"
fi
for package in libgtest-dev srecord g++-mingw-w64-x86-64-posix wine64; do
  if chroot "$root" dpkg-query -W "$package" >/dev/null 2>&1; then
    echo "$root is not bare: it has $package" >&2
    exit 1
  fi
done

rm -rf "$root/src"
mkdir -p "$root/src"
(cd "$here" && git ls-files -z | tar --null -T - -cf -) | tar -xf - -C "$root/src"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mounted=()
unmount() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap unmount EXIT
for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done

# The README's commands are its first two indented lines.
mapfile -t commands < <(grep -m 2 '^    [^ ]' "$here/README.md" | sed 's/^    //')
[ "$mode" = full ] || commands=("${commands[0]}")
# Entered with a clean environment; with "full" also as a newcomer enters
# it, a login shell with the caller's ordinary environment.
entries=(clean)
[ "$mode" = full ] && entries+=(login)
for entry in "${entries[@]}"; do
  for command in "${commands[@]}"; do
    echo "== ($entry) $command"
    SECONDS=0
    if [ "$entry" = clean ]; then
      chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        bash -c "cd /src && $command"
    else
      chroot "$root" /bin/bash -l -c "cd /src && $command"
    fi
    echo "== done in $SECONDS s"
  done
done
