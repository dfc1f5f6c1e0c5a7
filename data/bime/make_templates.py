#!/usr/bin/python3
"""Writes the two empty template tables of the insurance file pair,
dskwor00.dbf (employees) and dskkar00.dbf (workshop header), in the list
layout of the Social Security Organization (employees 29 fields in
469-byte records, the insurance number DSW_ID1 eight characters; header 25
fields in 311-byte records): dBase III (version byte 0x03),
language driver 0x7E (Windows Arabic, code page 1256), no records, header
terminator 0x0D and the end-of-file mark 0x1A.

Run from anywhere: the tables are written beside this script.
"""
import os
import struct

DSKWOR = [
    ("DSW_ID", "C", 10), ("DSW_YY", "N", 2), ("DSW_MM", "N", 2),
    ("DSW_LISTNO", "C", 12), ("DSW_ID1", "C", 8), ("DSW_FNAME", "C", 60),
    ("DSW_LNAME", "C", 60), ("DSW_DNAME", "C", 60), ("DSW_IDNO", "C", 15),
    ("DSW_IDPLC", "C", 30), ("DSW_IDATE", "C", 8), ("DSW_BDATE", "C", 8),
    ("DSW_SEX", "C", 3), ("DSW_NAT", "C", 10), ("DSW_OCP", "C", 50),
    ("DSW_SDATE", "C", 8), ("DSW_EDATE", "C", 8), ("DSW_DD", "N", 2),
    ("DSW_ROOZ", "N", 12), ("DSW_MAH", "N", 12), ("DSW_MAZ", "N", 12),
    ("DSW_MASH", "N", 12), ("DSW_TOTL", "N", 12), ("DSW_BIME", "N", 12),
    ("DSW_PRATE", "N", 2), ("DSW_JOB", "C", 6), ("PER_NATCOD", "C", 10),
    ("DSW_INC", "N", 12), ("DSW_SPOUSE", "C", 10),
]

DSKKAR = [
    ("DSK_ID", "C", 10), ("DSK_NAME", "C", 30), ("DSK_FARM", "C", 30),
    ("DSK_ADRS", "C", 40), ("DSK_KIND", "N", 1), ("DSK_YY", "N", 2),
    ("DSK_MM", "N", 2), ("DSK_LISTNO", "C", 12), ("DSK_DISC", "C", 30),
    ("DSK_NUM", "N", 5), ("DSK_TDD", "N", 6), ("DSK_TROOZ", "N", 12),
    ("DSK_TMAH", "N", 12), ("DSK_TMAZ", "N", 12), ("DSK_TMASH", "N", 12),
    ("DSK_TTOTL", "N", 12), ("DSK_TBIME", "N", 12), ("DSK_TKOSO", "N", 12),
    ("DSK_BIC", "N", 12), ("DSK_RATE", "N", 5), ("DSK_PRATE", "N", 2),
    ("DSK_BIMH", "N", 12), ("MON_PYM", "C", 3), ("DSK_INC", "N", 12),
    ("DSK_SPOUSE", "N", 12),
]

LANGUAGE_DRIVER = 0x7E
# A fixed "last update" date (2024-03-20) keeps the files the same on every run.
UPDATED = (2024 - 1900, 3, 20)


def table_bytes(fields):
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(width for _, _, width in fields)
    out = bytearray(struct.pack("<B3BIHH", 0x03, *UPDATED, 0, header_length, record_length))
    out += bytes(17)                      # reserved, transaction, encryption, multi-user, MDX flag
    out += bytes([LANGUAGE_DRIVER, 0, 0])
    for name, kind, width in fields:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), width, 0)
    out += b"\x0d\x1a"
    assert len(out) == header_length + 1
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, fields in (("dskwor00.dbf", DSKWOR), ("dskkar00.dbf", DSKKAR)):
        with open(os.path.join(here, name), "wb") as f:
            f.write(table_bytes(fields))


if __name__ == "__main__":
    main()
