#!/usr/bin/env bash
# Compiles the UTF-8 locales that the Unicode cases run Wine under (Wine takes
# its ANSI code page from them) into a folder of the build, where missing.
#
#   make-locales.sh FOLDER LOCALE...
set -eu
folder=$1
shift
mkdir -p "$folder"
for locale; do
  [ -d "$folder/$locale.UTF-8" ] || localedef -i "$locale" -f UTF-8 "$folder/$locale.UTF-8"
done
