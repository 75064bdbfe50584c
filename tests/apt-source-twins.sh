#!/usr/bin/env bash
# Writes deb-src twins of an apt setup's deb entries, in the setup's own
# files and order: the twin of its source list as OUT/sources.list, the twin
# of each file of its parts folder, under the same name, in OUT/parts. apt
# reads them as it reads the setup itself, so whatever the machine's own
# apt-get accepts (an archive named in both formats, say) it accepts here.
#
#   apt-source-twins.sh ETC_APT OUT
set -eu
etc=$1 out=$2
mkdir -p "$out/parts"
# One-line form: each deb line becomes a deb-src line, options kept.
one_line() { sed -n 's/^[[:blank:]]*deb[[:blank:]]/deb-src /p' "$1"; }
if [ -f "$etc/sources.list" ]; then one_line "$etc/sources.list"; fi >"$out/sources.list"
shopt -s nullglob
for f in "$etc"/sources.list.d/*.list; do one_line "$f" >"$out/parts/${f##*/}"; done
# deb822: a stanza of type deb becomes one of type deb-src, fields kept.
for f in "$etc"/sources.list.d/*.sources; do
  sed 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" >"$out/parts/${f##*/}"
done
