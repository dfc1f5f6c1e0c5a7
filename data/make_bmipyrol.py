#!/usr/bin/python3
"""Writes BMIPYROL.DBF, the empty template table of the national bank's payroll
file: dBase III (version byte 0x03), no language driver (every value is
digits), no records, header terminator 0x0D and the end-of-file mark 0x1A.
The widths (docs/bank-files.md) hold any real code, a 20-digit account and
any payroll amount in whole rials.

Run from anywhere: the table is written beside this script.
"""
import os
import struct

FIELDS = [
    ("SARNO", "C", 10, 0),    # supervision code of the bank definition
    ("BRNO", "C", 10, 0),     # branch code
    ("FASL", "C", 10, 0),     # chapter code
    ("ACCOUNT", "C", 20, 0),  # the employee's account
    ("AMOUNT", "N", 15, 0),   # net amount in rials
    ("CODAMAL", "C", 10, 0),  # operation code
    ("LDATE", "C", 6, 0),     # deposit date, Jalali yymmdd
]

# A fixed "last update" date (2024-03-20) keeps the file the same on every run.
UPDATED = (2024 - 1900, 3, 20)


def table_bytes(fields):
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(width for _, _, width, _ in fields)
    out = bytearray(struct.pack("<B3BIHH", 0x03, *UPDATED, 0, header_length, record_length))
    out += bytes(20)
    for name, kind, width, decimals in fields:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), width, decimals)
    out += b"\x0d\x1a"
    assert len(out) == header_length + 1
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "BMIPYROL.DBF"), "wb") as f:
        f.write(table_bytes(FIELDS))


if __name__ == "__main__":
    main()
