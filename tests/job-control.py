#!/usr/bin/env python3
"""Job control around a wrapper, as a user at a terminal does it: an
interactive bash on a pty of its own, commands and keys typed into it.

    job-control.py SCENARIO
    job-control.py signal-alone PLACE SIGNAL

The second form starts loop-wrapper.exe, with sigloop.exe as its interpreter
(COMSPEC: an interpreter that is its own tool and ends by any signal it gets,
so that what reaches the interpreter shows), as the terminal's foreground job
or as a background job (PLACE), sends SIGNAL (TERM, HUP, INT or QUIT) to the
wrapper alone, as kill does, and checks what the wrapper's rule for that place
says: passed on (the tool ends, and the wrapper ends by the signal, status
128 + its number) or, at the foreground, SIGINT and SIGQUIT ignored (the key
reached everyone, so the tool runs on).

Run in the folder of the wrapped tools: tty-wrapper.exe around tty.exe (writes
its process id to toolpid, touches started, reads a line of the terminal into
answer) and loop-wrapper.exe around loop.exe (the same without the read; it
runs until it is ended). Prints what it saw; the status tells whether the
scenario held. A deadline only bounds a wait for something that happens at
once when the wrapper is right.
"""
import os
import pty
import select
import signal
import sys
import time

DEADLINE = 10.0  # seconds


def drain(fd):
    # The shell's echo and job notices, so that the terminal never fills.
    try:
        while True:
            ready, _, _ = select.select([fd], [], [], 0)
            if not ready or not os.read(fd, 4096):
                return
    except OSError:
        return


def wait_for(fd, what, condition):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        if fd is not None:
            drain(fd)
        if condition():
            return True
        time.sleep(0.02)
    print("never happened:", what)
    return False


def state(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None  # gone


def alive(pid):
    s = state(pid)
    return s is not None and s != "Z"


def tool_pid():
    with open("toolpid") as f:
        return int(f.read())


def session_members(sid):
    members = []
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                if int(fields[3]) == sid:
                    members.append(int(name))
            except OSError:
                pass
    return members


def wrapper_pid(shell):
    # The shell's child running the wrapper (not the wrapper's own watch).
    for pid in session_members(shell):
        try:
            with open(f"/proc/{pid}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv0 = f.read().split(b"\0")[0]
        except OSError:
            continue
        if ppid == shell and argv0 == b"./loop-wrapper.exe":
            return pid
    return None


def main(scenario, place=None, signame=None):
    for name in ("started", "answer", "toolpid", "status"):
        if os.path.exists(name):
            os.remove(name)
    env = dict(os.environ, PS1="$ ", TERM="dumb", HISTFILE="/dev/null")
    if scenario == "signal-alone":
        env["COMSPEC"] = "./sigloop.exe"
    shell, fd = pty.fork()
    if shell == 0:
        os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"], env)

    def typed(text):
        os.write(fd, text.encode())

    def started():
        return os.path.exists("started") and os.path.exists("toolpid") and \
            os.path.getsize("toolpid") > 0

    def in_foreground():  # a job, not the shell, has the terminal
        try:
            return os.tcgetpgrp(fd) != shell
        except OSError:
            return False

    def shell_has_the_terminal():
        try:
            return os.tcgetpgrp(fd) == shell
        except OSError:
            return False

    asked = 0

    def shell_sees_the_job_stopped():
        nonlocal asked
        # A stop reaches the shell as SIGCHLD, some time after the tool's
        # state shows it; a job command typed before it is taken for a
        # running job (kill %1 would then not continue it). Asked of the
        # shell itself, until its job table says so.
        end = time.monotonic() + DEADLINE
        while time.monotonic() < end:
            asked += 1
            name = f"jobs-{asked}.out"
            typed(f"jobs -s >jobs.tmp; mv jobs.tmp {name}\n")
            if not wait_for(fd, "the shell's jobs", lambda: os.path.exists(name)):
                return False
            with open(name) as f:
                if "Stopped" in f.read():
                    return True
            time.sleep(0.02)
        print("never happened: the shell sees the job stopped")
        return False

    def stopped_by_its_read():  # a background job whose tool reads the terminal
        typed("./tty-wrapper.exe &\n")
        return wait_for(fd, "the tool started", started) and \
            wait_for(fd, "the tool stopped by its read", lambda: state(tool_pid()) == "T") and \
            shell_sees_the_job_stopped()

    ok = False
    try:
        if scenario == "fg-resumes-a-tool-reading-the-terminal":
            # Stopped by its read as a background job, the tool reads once fg
            # gives its job the terminal.
            ok = stopped_by_its_read()
            typed("fg\n")
            ok = ok and wait_for(fd, "fg", in_foreground)
            typed("secret\n")
            ok = ok and wait_for(fd, "the answer read", lambda: os.path.exists("answer") and
                                 open("answer").read() == "secret\n")
        elif scenario == "ctrl-z-after-fg-stops-the-tool":
            typed("./loop-wrapper.exe &\n")
            ok = wait_for(fd, "the tool started", started)
            typed("fg\n")
            ok = ok and wait_for(fd, "fg", in_foreground)
            typed("\x1a")
            ok = ok and wait_for(fd, "the tool stopped by Ctrl-Z", lambda: state(tool_pid()) == "T")
            ok = ok and wait_for(fd, "the shell has the terminal back", shell_has_the_terminal)
            ok = ok and shell_sees_the_job_stopped()
            typed("kill %1\n")
            ok = ok and wait_for(fd, "the tool ended by kill %1", lambda: not alive(tool_pid()))
        elif scenario == "kill-ends-a-background-job-stopped-by-the-terminal":
            ok = stopped_by_its_read()
            typed("kill %1\n")
            ok = ok and wait_for(fd, "the tool ended by kill %1", lambda: not alive(tool_pid()))
        elif scenario == "hang-up-ends-a-background-job":
            ok = stopped_by_its_read()
            os.close(fd)  # the terminal hangs up
            fd = None
            ok = ok and wait_for(None, "the tool ended by the hang-up",
                                 lambda: not alive(tool_pid()))
        elif scenario == "signal-alone" and place in ("foreground", "background"):
            sig = getattr(signal, "SIG" + signame)
            typed("./loop-wrapper.exe" + (" &" if place == "background" else "") + "\n")
            ok = wait_for(fd, "the tool started", started)
            if place == "foreground":
                ok = ok and wait_for(fd, "the job in the foreground", in_foreground)
            wrapper = wrapper_pid(shell)
            if wrapper is None:
                print("no wrapper found")
                ok = False
            else:
                os.kill(wrapper, sig)
            if ok and place == "foreground" and sig in (signal.SIGINT, signal.SIGQUIT):
                # Nothing is to happen: the tool still runs a moment later.
                time.sleep(0.5)
                drain(fd)
                ok = alive(tool_pid()) and alive(wrapper)
                print("tool and wrapper run on:", ok)
                typed("\x03")  # the key, which reaches the whole job
                ok = wait_for(fd, "the tool ended by Ctrl-C", lambda: not alive(tool_pid())) and ok
            elif ok:
                ok = wait_for(fd, "the tool ended", lambda: not alive(tool_pid()))
                # The shell tells how its job ended.
                typed(("wait $!; " if place == "background" else "") + "echo $? >status\n")
                ok = wait_for(fd, "the status written", lambda: os.path.exists("status") and
                              open("status").read().endswith("\n")) and ok
                if os.path.exists("status"):
                    got = open("status").read().strip()
                    print("status", got)
                    ok = ok and got == str(128 + sig)
        else:
            print("no such scenario:", scenario)
    finally:
        if fd is not None:
            typed("exit\n")
        # Whatever is left of the session, the wrapper and its tool among
        # them when the scenario failed.
        for pid in session_members(shell):
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        os.waitpid(shell, 0)
        if os.path.exists("toolpid") and os.path.getsize("toolpid") > 0 and alive(tool_pid()):
            print("the tool was still there")
            os.kill(tool_pid(), signal.SIGKILL)
            ok = False
    print("held" if ok else "did not hold")
    return 0 if ok else 1


sys.exit(main(*sys.argv[1:4]))
