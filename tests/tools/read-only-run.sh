#!/bin/sh
# Runs PROGRAM [ARGS...] in a mount namespace of its own, with the current
# folder mounted read-only over itself (EROFS for every write below it).
exec unshare -m sh -c 'mount --bind -o ro "$PWD" "$PWD" && cd "$PWD" && exec timeout 10 "$@"' sh "$@"
