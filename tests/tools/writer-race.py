#!/usr/bin/env python3
"""Measures how often fwstamp, with another process writing the file during
its run (the whole file again, unstamped, with other bytes of the same
size, once, at a random moment), still ends with status 0 and leaves a
stamp that is wrong for the bytes the file then holds. A trial whose write
came after fwstamp's (the file ends unstamped) or after fwstamp ended is
not counted. No timed assertion: it prints the rate.

    writer-race.py FWSTAMP HEXFILE TRIALS [--overlay]

HEXFILE: one whose checksum range leaves out its stamp (examples/sample-app.hex),
so that a stamped file checks.

--overlay: each file is in the lower layer of an overlay mounted over its
folder (tests/tools/overlay-run.sh), so that the stamp's open copies it up.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))


def other_bytes(text):
    """The same size, one data digit of a record past the header changed."""
    lines = text.split(b"\n")
    i = len(lines) // 2
    line = bytearray(lines[i])
    line[9] = ord("1") if line[9] != ord("1") else ord("2")
    lines[i] = bytes(line)
    return b"\n".join(lines)


def trial(fwstamp, name, other, delay):
    wrote = []
    proc = subprocess.Popen([fwstamp, "-m", "ZR4_PLUS", name],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def write():
        time.sleep(delay)
        if proc.poll() is None:
            fd = os.open(name, os.O_WRONLY)
            os.pwrite(fd, other, 0)
            os.close(fd)
            wrote.append(proc.poll() is None)  # still running after the write
    writer = threading.Thread(target=write)
    writer.start()
    status = proc.wait()
    writer.join()
    if not wrote or not wrote[0] or open(name, "rb").read() == other:
        return None  # no write during the run, or one after the stamp's
    check = subprocess.run([fwstamp, "-c", "-m", "ZR4_PLUS", name],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return status == 0 and check.returncode != 0


def run_trials(fwstamp, folder, trials, other):
    # The run's length, for the writer's moments.
    start = time.perf_counter()
    subprocess.run([fwstamp, "-c", "-m", "ZR4_PLUS", os.path.join(folder, "fw-0.hex")],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    length = time.perf_counter() - start
    counted = wrong = 0
    for i in range(trials):
        result = trial(fwstamp, os.path.join(folder, f"fw-{i}.hex"), other,
                       random.uniform(0, 1.5 * length))
        if result is None:
            continue
        counted += 1
        wrong += result
    print(f"{wrong} wrong stamps with status 0 in {counted} runs written during the run "
          f"({trials} tried)")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "--inside" in sys.argv:  # in the overlay's namespace
        fwstamp, folder, trials, hexfile = args
        run_trials(fwstamp, folder, int(trials), other_bytes(open(hexfile, "rb").read()))
        return
    fwstamp, hexfile, trials = os.path.abspath(args[0]), args[1], int(args[2])
    text = open(hexfile, "rb").read()
    other = other_bytes(text)
    folder = tempfile.mkdtemp(prefix="writer-race.")
    try:
        for i in range(trials):
            shutil.copyfile(hexfile, os.path.join(folder, f"fw-{i}.hex"))
        if "--overlay" in sys.argv:
            subprocess.run(["sh", os.path.join(here, "overlay-run.sh"), "python3",
                            os.path.abspath(__file__), "--inside", fwstamp, folder,
                            str(trials), os.path.abspath(hexfile)], cwd=folder, check=True)
        else:
            run_trials(fwstamp, folder, trials, other)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        shutil.rmtree(folder + ".upper", ignore_errors=True)
        shutil.rmtree(folder + ".work", ignore_errors=True)


main()
