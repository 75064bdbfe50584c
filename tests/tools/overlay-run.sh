#!/bin/sh
# Runs PROGRAM [ARGS...] in a mount namespace of its own, in the current
# folder made the lower layer of an overlay mounted over itself: a first
# write copies a file up into FOLDER.upper, as in a container built from
# image layers. With OVERLAY_UPPER=tmpfs the upper layer is a tmpfs (a
# common container and live-system shape), another file system than the
# lower one; what it holds afterwards is copied to FOLDER.upper.
exec unshare -m sh -c 'upper=$PWD.upper work=$PWD.work
  rm -rf "$upper" "$work" && mkdir "$upper" "$work" || exit 1
  if [ "${OVERLAY_UPPER:-}" = tmpfs ]; then
    mkdir "$PWD.tmpfs" && mount -t tmpfs tmpfs "$PWD.tmpfs" &&
      mkdir "$PWD.tmpfs/upper" "$PWD.tmpfs/work" || exit 1
    upper=$PWD.tmpfs/upper work=$PWD.tmpfs/work
  fi
  mount -t overlay overlay -o "lowerdir=$PWD,upperdir=$upper,workdir=$work" "$PWD" || exit 1
  cd "$PWD" && timeout 10 "$@"
  status=$?
  [ "$upper" = "$PWD.upper" ] || cp -a "$upper/." "$PWD.upper/"
  exit $status' sh "$@"
