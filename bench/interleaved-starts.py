#!/usr/bin/env python3
"""Start times of a few programs, measured round-robin so that a machine's
drift reaches each alike: one start of each in turn, RUNS times, then the
median of each. With a wrapper, the shell and an empty program among them,
prints the wrapper's overhead over `sh -c` in empty starts, as bench/run.sh
judges it.

    interleaved-starts.py RUNS LABEL=COMMAND...   (a command is split at blanks)
"""
import os
import statistics
import sys
import time


def start(argv):
    begin = time.perf_counter_ns()
    # What the commands print would only slow the measure (cat of a HEX file).
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
    os.waitpid(pid, 0)
    return time.perf_counter_ns() - begin


runs = int(sys.argv[1])
commands = [arg.split("=", 1) for arg in sys.argv[2:]]
times = {label: [] for label, _ in commands}
for _ in range(20):  # warm-up
    for label, command in commands:
        start(command.split())
for _ in range(runs):
    for label, command in commands:
        times[label].append(start(command.split()))
medians = {label: statistics.median(t) / 1e6 for label, t in times.items()}
print(" ".join(f"{label} {ms:.3f} ms;" for label, ms in medians.items()))
if {"sh", "empty"} <= medians.keys():
    for label in medians:
        if label not in ("sh", "empty"):
            print(f"  {label}: {(medians[label] - medians['sh']) / medians['empty']:.2f} empty starts over sh -c")
