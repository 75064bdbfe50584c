#!/usr/bin/env python3
"""Runs a program at a terminal of its own and prints what the terminal got.

    at-a-terminal.py PROGRAM [ARGS...]

The terminal is a pty in raw mode, so the bytes arrive as the program wrote
them (no line-end translation); standard output and standard error both go
there. Wine gives a program started at a terminal a console, which draws
its text in UTF-8 with control sequences: the cursor moved forward over a
blank (CSI N C) is shown as N blanks, every other control sequence (hiding
and showing the cursor, erasing to the line's end) is dropped. Ends with the
program's status (128 + N for signal N).
"""
import os
import pty
import re
import sys
import tty

pid, fd = pty.fork()
if pid == 0:
    tty.setraw(0)
    os.execvp(sys.argv[1], sys.argv[1:])
shown = b""
try:
    while True:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        shown += chunk
except OSError:  # EIO: every end of the terminal is closed
    pass
_, status = os.waitpid(pid, 0)
def shown_as(sequence):
    if sequence.group(2) == b"C":
        return b" " * int(sequence.group(1) or b"1")
    return b""


sys.stdout.buffer.write(re.sub(rb"\x1b\[([0-9;?]*)([@-~])", shown_as, shown))
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
