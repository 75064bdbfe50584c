#!/usr/bin/env bash
# The deb-src twins of apt setups found on real machines: for each, apt
# reads the twins wherever it reads the setup itself, and they name the
# source indexes of exactly the archives, suites and components that the
# setup's deb entries name. apt only prints what it would fetch: no network.
set -u
command -v apt-get >/dev/null || { echo "no apt-get here"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fwtools-apt.XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$here/checks.sh"

key=/usr/share/keyrings/debian-archive-keyring.gpg
main="http://deb.debian.org/debian"
security="http://deb.debian.org/debian-security"
deb822() {  # uri suites
  printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n\n' "$1" "$2" "$key"
}

# Each setup: a folder etc/ with sources.list and sources.list.d/.
setup() {  # name
  mkdir -p "$work/$1/etc/sources.list.d"
  : >"$work/$1/etc/sources.list"
  cd "$work/$1/etc"
}
setup one-line-only
printf 'deb %s bookworm main\ndeb-src %s bookworm main\ndeb %s bookworm-security main\n' \
  "$main" "$main" "$security" >sources.list
setup deb822-only
{ deb822 "$main" "bookworm bookworm-updates"; deb822 "$security" bookworm-security; } \
  >sources.list.d/debian.sources
# As debootstrap leaves sources.list beside a deb822 file added later.
setup both-forms-for-one-archive
printf '# written by the installer\ndeb %s bookworm main\n' "$main" >sources.list
{ deb822 "$main" "bookworm bookworm-updates"; deb822 "$security" bookworm-security; } \
  >sources.list.d/debian.sources
setup signed-by-in-one-line-form
printf 'deb [arch=amd64 signed-by=%s] %s bookworm main\n' "$key" "$main" >sources.list
deb822 "$main" bookworm >sources.list.d/debian.sources
setup mirror-and-security-in-parts
printf 'deb http://ftp.de.debian.org/debian bookworm main contrib\n' >sources.list.d/mirror.list
printf 'deb %s bookworm-security main\n' "$security" >sources.list.d/security.list
deb822 "http://ftp.de.debian.org/debian" bookworm-updates >sources.list.d/updates.sources
cd "$work"

# What apt would fetch for a setup: "URI/dists/SUITE/COMPONENT" of each
# index of KIND (binary: Packages, source: Sources), sorted.
indexes() {  # source-list parts-folder kind
  apt-get -q -o Dir::Etc::SourceList="$1" -o Dir::Etc::SourceParts="$2" \
    -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache" -o Debug::NoLocking=1 \
    --print-uris update >"$work/uris" 2>"$work/errors"
  local status=$?
  cat "$work/errors" >&2
  [ $status = 0 ] || return 1
  if [ "$3" = binary ]; then
    sed -n "s|^'\(.*/dists/.*\)/binary-[^/]*/Packages.*|\1|p" "$work/uris"
  else
    sed -n "s|^'\(.*/dists/.*\)/source/Sources.*|\1|p" "$work/uris"
  fi | sort -u
}
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"

twins_match() {  # setup
  local etc=$work/$1/etc
  indexes "$etc/sources.list" "$etc/sources.list.d" binary >"$work/$1.want" ||
    { echo "apt does not take the setup itself"; return 1; }
  "$here/apt-source-twins.sh" "$etc" "$work/$1/twins" || return 1
  indexes "$work/$1/twins/sources.list" "$work/$1/twins/parts" source >"$work/$1.got" ||
    { echo "apt does not take the twins"; return 1; }
  echo "source indexes:"; cat "$work/$1.got"
  [ -s "$work/$1.want" ] && diff "$work/$1.want" "$work/$1.got"
}
for name in one-line-only deb822-only both-forms-for-one-archive signed-by-in-one-line-form \
    mirror-and-security-in-parts; do
  check "$name" twins_match "$name"
done
# And this machine's own setup.
machine() {
  "$here/apt-source-twins.sh" /etc/apt "$work/machine" &&
    indexes "$work/machine/sources.list" "$work/machine/parts" source
}
check this-machines-setup machine
checks_done
