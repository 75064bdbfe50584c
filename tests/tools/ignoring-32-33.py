#!/usr/bin/env python3
"""Runs a program with the C library's two internal signals (32 and 33)
ignored in the kernel, as a caller may hand them down; the C library's own
sigaction refuses to name them, so the system call is made directly.

    ignoring-32-33.py PROGRAM [ARGUMENTS...]
"""
import ctypes
import os
import platform
import sys


class KernelSigaction(ctypes.Structure):
    _fields_ = [("handler", ctypes.c_void_p), ("flags", ctypes.c_ulong),
                ("restorer", ctypes.c_void_p), ("mask", ctypes.c_ulong)]


SYS_RT_SIGACTION = {"x86_64": 13, "aarch64": 134}[platform.machine()]
SIG_IGN = 1
libc = ctypes.CDLL(None, use_errno=True)
ignore = KernelSigaction(SIG_IGN, 0, None, 0)
for sig in (32, 33):
    if libc.syscall(SYS_RT_SIGACTION, sig, ctypes.byref(ignore), None, 8) != 0:
        sys.exit(f"rt_sigaction({sig}): {os.strerror(ctypes.get_errno())}")
os.execv(sys.argv[1], sys.argv[1:])
