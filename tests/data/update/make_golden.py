#!/usr/bin/env python3
"""Writes the expected replacement scripts for copy_files.txt, straight from the
layout rules, for the program folder C:\\Payroll\\ (update.bat) and
/opt/payroll/ with the ending process 4242 (update.sh)."""

lines = [l for l in open("copy_files.txt", encoding="utf-8", newline="").read().split("\r\n") if l]
entries = [(l.split(",", 1) if "," in l else ["", l]) for l in lines]

p = "C:\\Payroll\\"
failed = ("بروز رساني کامل نشد: يکي از فايل هاي برنامه پس از دو دقيقه هنوز باز بود و جايگزين نشد. "
          "همه برنامه ها را ببنديد و بروز رساني را دوباره اجرا کنيد.")
bat = ["@echo off", "\"%SystemRoot%\\System32\\chcp.com\" 65001 >nul"]
for n, (d, f) in enumerate(entries, 1):
    t = p if not d else p + d + "\\"
    bat += [
        "set tries=0",
        f":delete_file{n}",
        f'del "{t}{f}"',
        f'if not exist "{t}{f}" goto copy_file{n}',
        "set /a tries+=1",
        "if %tries% geq 120 goto not_replaced",
        "\"%SystemRoot%\\System32\\ping.exe\" -n 2 127.0.0.1 >nul",
        f"goto delete_file{n}",
        f":copy_file{n}",
        f'copy "{p}temp\\{f}" "{t}{f}"',
    ]
bat += [
    f'"{p}payroll.exe"',
    "exit /b 0",
    ":not_replaced",
    f'> "{p}update_failed.txt" echo {failed}',
    f'start "" "%SystemRoot%\\System32\\notepad.exe" "{p}update_failed.txt"',
    f'"{p}payroll.exe"',
]
open("update.bat", "wb").write(("\r\n".join(bat) + "\r\n").encode("utf-8"))


def sq(s):
    return "'" + s.replace("'", "'\\''") + "'"


p = "/opt/payroll/"
sh = ["#!/bin/sh", "while kill -0 4242 2>/dev/null; do sleep 1; done"]
for d, f in entries:
    t = p if not d else p + d + "/"
    sh += ["i=0", f"until cp -f {sq(p + 'temp/' + f)} {sq(t + f)}; do i=$((i+1)); [ $i -lt 60 ] || exit 1; sleep 1; done"]
sh.append("exec " + sq(p + "payroll"))
open("update.sh", "wb").write(("\n".join(sh) + "\n").encode("ascii"))
