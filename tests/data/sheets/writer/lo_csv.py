#!/usr/bin/python3
"""Converts a workbook to CSV (UTF-8) with LibreOffice headless and prints its
rows as JSON, each a list of cell texts without the empty cells at its end.
An encrypted workbook is first decrypted with msoffcrypto-tool.
Usage: lo_csv.py FILE [PASSWORD]"""
import csv
import json
import os
import shutil
import subprocess
import sys
import tempfile

import msoffcrypto

path = sys.argv[1]
password = sys.argv[2] if len(sys.argv) > 2 and sys.argv[2] else None
with tempfile.TemporaryDirectory() as tmp:
    src = os.path.join(tmp, os.path.basename(path))
    if password:
        office = msoffcrypto.OfficeFile(open(path, "rb"))
        office.load_key(password=password)
        with open(src, "wb") as out:
            office.decrypt(out)
    else:
        shutil.copy(path, src)
    profile = "file://" + os.path.join(tmp, "profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to",
                    "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", os.path.join(tmp, "csv"), src],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    name = os.path.splitext(os.path.basename(src))[0] + ".csv"
    with open(os.path.join(tmp, "csv", name), encoding="utf-8", newline="") as f:
        rows = []
        for row in csv.reader(f):
            while row and row[-1] == "":
                row.pop()
            rows.append(row)
    print(json.dumps(rows, ensure_ascii=False))
