#!/usr/bin/env bash
# The Debian package as a user installs it, in a throwaway copy of a bare
# Debian root (an overlay over ROOT, dropped at the end, so ROOT stays bare):
# apt-get installs it and nothing else, fwstamp from the PATH stamps the
# sample, the firmware project finds find_package(fwtools) with no hint and
# builds and checks its stamped image, and removing the package leaves none
# of its files behind. Needs root.
#
#   deb-test.sh DEB ROOT
set -u
deb=$(realpath "$1") root=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-deb.XXXXXX")
merged=$work/merged
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
  rm -rf "$work"
}
trap cleanup EXIT
. "$here/checks.sh"

mkdir -p "$work/upper" "$work/overlay-work" "$merged"
mount -t overlay overlay -o "lowerdir=$root,upperdir=$work/upper,workdir=$work/overlay-work" \
  "$merged" || exit 1
mounted+=("$merged")
for fs in proc sys dev dev/pts; do
  mount --bind "/$fs" "$merged/$fs" && mounted+=("$merged/$fs") || exit 1
done
given=$merged/tmp/given
mkdir -p "$given"
cp "$deb" "$here/../examples/sample-app.hex" "$here/fixtures/sample-app.stamped.hex" "$given/"
cp -r "$here/clients/firmware-project" "$given/"

in_root() {  # a command line, run in the root with a clean environment
  chroot "$merged" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    /bin/bash -c "$1"
}

installs_alone() {
  in_root "ls /var/lib/dpkg/info/*.list | wc -l" >"$work/packages.before" &&
    in_root "apt-get install -y /tmp/given/$(basename "$deb")" &&
    in_root "ls /var/lib/dpkg/info/*.list | wc -l" >"$work/packages.after" &&
    # Exactly one package more: nothing was pulled in.
    [ "$(cat "$work/packages.after")" = $(($(cat "$work/packages.before") + 1)) ] &&
    in_root "dpkg-query -W -f '\${Status} \${Depends}\n' fwtools" | tee "$work/status" &&
    [ "$(cat "$work/status")" = "install ok installed " ]
}
check installs-with-nothing-else installs_alone

stamps_from_the_path() {
  in_root "cd /tmp/given && command -v fwstamp && cp sample-app.hex s.hex &&
           fwstamp -q -m ZR4_PLUS s.hex && cmp s.hex sample-app.stamped.hex"
}
check fwstamp-from-the-path-stamps-the-sample stamps_from_the_path

found_without_a_hint() {
  in_root "cmake -S /tmp/given/firmware-project -B /tmp/given/build -G Ninja &&
           cmake --build /tmp/given/build && ctest --test-dir /tmp/given/build --output-on-failure"
}
check firmware-project-finds-the-package-without-a-hint found_without_a_hint

removal_leaves_nothing() {
  in_root "dpkg-query -L fwtools" >"$work/files" &&
    in_root "apt-get purge -y fwtools" || return 1
  local path left=0
  while read -r path; do
    # Folders other packages share stay; the package's own go.
    case $path in /. | /usr | /usr/bin | /usr/lib | /usr/lib/cmake | /usr/share | /usr/share/doc) continue ;; esac
    if [ -e "$merged$path" ]; then echo "left behind: $path"; left=1; fi
  done <"$work/files"
  [ $left = 0 ] && [ -s "$work/files" ]
}
check removal-leaves-nothing-behind removal_leaves_nothing

checks_done
