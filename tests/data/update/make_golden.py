#!/usr/bin/env python3
"""Writes the expected replacement scripts for copy_files.txt, straight from the
layout rules, for the program folder C:\\Payroll\\ (update.bat) and
/opt/payroll/ with the ending process 4242 (update.sh)."""

lines = [l for l in open("copy_files.txt", encoding="utf-8", newline="").read().split("\r\n") if l]
entries = [(l.split(",", 1) if "," in l else ["", l]) for l in lines]

p = "C:\\Payroll\\"
bat = []
for n, (d, f) in enumerate(entries, 1):
    t = p if not d else p + d + "\\"
    bat += [
        f":delete_file{n}",
        f'del "{t}{f}"',
        f'if exist "{t}{f}" goto delete_file{n}',
        f'del "{t}{f}"',
        f'copy "{p}temp\\{f}" "{t}{f}"',
    ]
bat.append(f'"{p}payroll.exe"')
open("update.bat", "wb").write(("\r\n".join(bat) + "\r\n").encode("ascii"))


def sq(s):
    return "'" + s.replace("'", "'\\''") + "'"


p = "/opt/payroll/"
sh = ["#!/bin/sh", "while kill -0 4242 2>/dev/null; do sleep 1; done"]
for d, f in entries:
    t = p if not d else p + d + "/"
    sh += ["i=0", f"until cp -f {sq(p + 'temp/' + f)} {sq(t + f)}; do i=$((i+1)); [ $i -lt 60 ] || exit 1; sleep 1; done"]
sh.append("exec " + sq(p + "payroll"))
open("update.sh", "wb").write(("\n".join(sh) + "\n").encode("ascii"))
