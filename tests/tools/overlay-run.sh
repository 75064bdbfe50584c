#!/bin/sh
# Runs PROGRAM [ARGS...] in a mount namespace of its own, in the current
# folder made the lower layer of an overlay mounted over itself: a first
# write copies a file up into FOLDER.upper, as in a container built from
# image layers.
exec unshare -m sh -c 'rm -rf "$PWD.upper" "$PWD.work" && mkdir "$PWD.upper" "$PWD.work" &&
  mount -t overlay overlay -o "lowerdir=$PWD,upperdir=$PWD.upper,workdir=$PWD.work" "$PWD" &&
  cd "$PWD" && exec timeout 10 "$@"' sh "$@"
