#!/usr/bin/python3
"""Writes insurance file pairs the way another program would, with nothing of
ours: dBase III tables built with struct, the Persian texts as Iran System bytes
taken from the code page's published vectors.

    make_pairs.py OUT_FOLDER

writes
  clean/DSKWOR00.DBF, clean/DSKKAR00.DBF  header totals equal the records'
      sums; the Organization's wider layout (DSW_KOSO, DSW_BIME20, DSW_INC,
      DSW_SPOUSE; header amounts with four decimals); names in capitals
  plain/dskwor05.dbf, plain/dskkar05.dbf  the older layout without DSW_INC,
      DSW_SPOUSE, DSK_INC, DSK_SPOUSE, DSW_KOSO; totals equal
  off/...00.dbf  the clean pair with DSK_TMAH one ten-thousandth above the sum
  faults/...00.dbf  one record fault of each kind the checks know, totals equal
  published/...00.dbf  the layout the Organization publishes today (employees
      29 fields, DSW_ID1 eight characters, 469-byte records; header 25 fields,
      311 bytes), as other programs fill it: dates as yy/mm/dd, issue dates of
      0, daily wages rounded to the rial (days x daily wage misses the monthly
      wage by a few rials), and three monthly wages that really differ
  baddate/...00.dbf  the published pair with one birth date 65/13/45
  older/...00.dbf  the older layout of 31 and 26 fields (DSW_KOSO, DSW_BIME20,
      DSK_TBIM20), totals equal
and prints the expected sums as JSON.
"""
import json
import os
import struct
import sys

# Iran System bytes of a few words (stored order).
DOS = {
    "مرد": "A2 A4 F5", "زن": "F6 A5", "محمد": "A2 F5 9F F5", "علی": "FC F3 E4",
    "رضایی": "FC FE 91 AE A4", "ایرانی": "FC F7 90 A4 FE 90", "صندوق": "EB F8 A2 F7 AC",
    "سرخرود": "A2 F8 A4 A1 A4 A8", "کلاس": "A7 F2 EE",
}


def dos(word):
    return bytes.fromhex(DOS[word]) if word in DOS else word.encode("ascii")


WORKER_BASE = [
    ("DSW_ID", "C", 10, 0), ("DSW_YY", "N", 2, 0), ("DSW_MM", "N", 2, 0),
    ("DSW_LISTNO", "C", 12, 0), ("DSW_ID1", "C", 10, 0), ("DSW_FNAME", "C", 60, 0),
    ("DSW_LNAME", "C", 60, 0), ("DSW_DNAME", "C", 60, 0), ("DSW_IDNO", "C", 15, 0),
    ("DSW_IDPLC", "C", 30, 0), ("DSW_IDATE", "C", 8, 0), ("DSW_BDATE", "C", 8, 0),
    ("DSW_SEX", "C", 3, 0), ("DSW_NAT", "C", 10, 0), ("DSW_OCP", "C", 50, 0),
    ("DSW_SDATE", "C", 8, 0), ("DSW_EDATE", "C", 8, 0), ("DSW_DD", "N", 2, 0),
    ("DSW_ROOZ", "N", 12, 0), ("DSW_MAH", "N", 12, 0), ("DSW_MAZ", "N", 12, 0),
    ("DSW_MASH", "N", 12, 0), ("DSW_TOTL", "N", 12, 0), ("DSW_BIME", "N", 12, 0),
    ("DSW_PRATE", "N", 2, 0), ("DSW_JOB", "C", 6, 0), ("PER_NATCOD", "C", 10, 0),
]
WORKER_WIDE = WORKER_BASE + [
    ("DSW_KOSO", "N", 12, 0), ("DSW_BIME20", "N", 12, 0), ("DSW_INC", "N", 12, 0), ("DSW_SPOUSE", "N", 12, 0),
]
HEADER_BASE = [
    ("DSK_ID", "C", 10, 0), ("DSK_NAME", "C", 100, 0), ("DSK_FARM", "C", 100, 0),
    ("DSK_ADRS", "C", 100, 0), ("DSK_KIND", "N", 1, 0), ("DSK_YY", "N", 2, 0),
    ("DSK_MM", "N", 2, 0), ("DSK_LISTNO", "C", 12, 0), ("DSK_DISC", "C", 100, 0),
    ("DSK_NUM", "N", 5, 0), ("DSK_TDD", "N", 6, 0), ("DSK_TROOZ", "N", 17, 4),
    ("DSK_TMAH", "N", 17, 4), ("DSK_TMAZ", "N", 17, 4), ("DSK_TMASH", "N", 17, 4),
    ("DSK_TTOTL", "N", 17, 4), ("DSK_TBIME", "N", 17, 4), ("DSK_TKOSO", "N", 12, 0),
    ("DSK_BIC", "N", 12, 0), ("DSK_RATE", "N", 5, 0), ("DSK_PRATE", "N", 2, 0),
    ("DSK_BIMH", "N", 12, 0), ("MON_PYM", "C", 3, 0),
]
HEADER_WIDE = HEADER_BASE + [("DSK_INC", "N", 12, 0), ("DSK_SPOUSE", "N", 12, 0)]
HEADER_OLDER = HEADER_WIDE + [("DSK_TBIM20", "N", 12, 0)]

# The layout the Organization publishes for the list diskette.
# The insurance number is eight characters wide there; the marriage allowance is text.
WORKER_PUBLISHED = [("DSW_ID1", "C", 8, 0) if f[0] == "DSW_ID1" else f for f in WORKER_BASE] + [
    ("DSW_INC", "N", 12, 0), ("DSW_SPOUSE", "C", 10, 0),
]
HEADER_PUBLISHED = [
    ("DSK_ID", "C", 10, 0), ("DSK_NAME", "C", 30, 0), ("DSK_FARM", "C", 30, 0),
    ("DSK_ADRS", "C", 40, 0), ("DSK_KIND", "N", 1, 0), ("DSK_YY", "N", 2, 0),
    ("DSK_MM", "N", 2, 0), ("DSK_LISTNO", "C", 12, 0), ("DSK_DISC", "C", 30, 0),
    ("DSK_NUM", "N", 5, 0), ("DSK_TDD", "N", 6, 0), ("DSK_TROOZ", "N", 12, 0),
    ("DSK_TMAH", "N", 12, 0), ("DSK_TMAZ", "N", 12, 0), ("DSK_TMASH", "N", 12, 0),
    ("DSK_TTOTL", "N", 12, 0), ("DSK_TBIME", "N", 12, 0), ("DSK_TKOSO", "N", 12, 0),
    ("DSK_BIC", "N", 12, 0), ("DSK_RATE", "N", 5, 0), ("DSK_PRATE", "N", 2, 0),
    ("DSK_BIMH", "N", 12, 0), ("MON_PYM", "C", 3, 0), ("DSK_INC", "N", 12, 0),
    ("DSK_SPOUSE", "N", 12, 0),
]
assert 1 + sum(w for _, _, w, _ in WORKER_PUBLISHED) == 469 and len(WORKER_PUBLISHED) == 29
assert 1 + sum(w for _, _, w, _ in HEADER_PUBLISHED) == 311 and len(HEADER_PUBLISHED) == 25


def national_code(first9):
    s = sum(int(d) * (10 - i) for i, d in enumerate(first9))
    r = s % 11
    return first9 + str(r if r < 2 else 11 - r)


def employee(id1, fname, lname, sex, dd, rooz, maz, extra=1000000, inc=0, spouse=0, natcode=None, **override):
    mah = dd * rooz
    rec = {
        "DSW_ID": "1234567890", "DSW_YY": 3, "DSW_MM": 1, "DSW_LISTNO": "01", "DSW_ID1": id1,
        "DSW_FNAME": fname, "DSW_LNAME": lname, "DSW_DNAME": "محمد", "DSW_IDNO": "123",
        "DSW_IDPLC": "سرخرود", "DSW_IDATE": "13700101", "DSW_BDATE": "13650509", "DSW_SEX": sex,
        "DSW_NAT": "ایرانی", "DSW_OCP": "کلاس", "DSW_SDATE": "14000101", "DSW_EDATE": "",
        "DSW_DD": dd, "DSW_ROOZ": rooz, "DSW_MAH": mah, "DSW_MAZ": maz, "DSW_MASH": mah + maz,
        "DSW_TOTL": mah + maz + extra, "DSW_BIME": (mah + maz) * 7 // 100, "DSW_PRATE": 0,
        "DSW_JOB": "012345", "PER_NATCOD": natcode or national_code(id1[:9].rjust(9, "0")),
        "DSW_KOSO": (mah + maz) * 7 // 100, "DSW_BIME20": (mah + maz) * 20 // 100,
        "DSW_INC": inc, "DSW_SPOUSE": spouse,
    }
    rec.update(override)
    return rec


CLEAN = [
    employee("12345678", "علی", "رضایی", "مرد", 30, 1000000, 5000000, inc=10000, spouse=5000000),
    employee("23456789", "محمد", "صندوق", "زن", 31, 1200000, 0, inc=20000),
    employee("3456789012", "علی", "محمد", "مرد", 15, 900000, 1500000),
]
FAULTS = [
    employee("12345678", "علی", "رضایی", "مرد", 30, 1000000, 0),                 # clean
    employee("23456789", "علی", "رضایی", "مرد", 30, 1000000, 0, natcode="0012345678"),
    employee("1234567", "علی", "رضایی", "مرد", 30, 1000000, 0),                  # 7 digits
    employee("34567890", "علی", "رضایی", "مرد", 32, 1000000, 0),                 # 32 days
    employee("45678901", "علی", "رضایی", "M", 30, 1000000, 0),                   # sex
    employee("56789012", "علی", "رضایی", "مرد", 30, 1000000, 0, DSW_BDATE="14021230"),  # 1402 is no leap year
    employee("67890123", "علی", "رضایی", "مرد", 30, 1000000, 0, DSW_MAH=29000000, DSW_MASH=29000000),
    employee("78901234", "علی", "رضایی", "مرد", 30, 1000000, 500000, DSW_MASH=30000000),
]



def published(i, monthly, dd, bdate, idate, wage_off=0):
    """An employee as another program writes the published layout: the daily
    wage is the monthly wage divided and rounded to the rial."""
    rooz = round(monthly / dd)
    rec = employee("%08d" % (31004587 + i * 270143), "علی", "رضایی", "زن" if i % 3 == 0 else "مرد", dd, rooz, 0)
    mah = monthly + wage_off
    rec.update({"DSW_MAH": mah, "DSW_MASH": mah, "DSW_TOTL": mah, "DSW_BIME": mah * 7 // 100,
                "DSW_BDATE": bdate, "DSW_IDATE": idate, "DSW_SDATE": "99/01/01", "DSW_SPOUSE": 0})
    return rec


# Monthly wages that no whole daily wage gives exactly: 104,166,670 over 30
# days is 3,472,222.33 a day, and 30 x 3,472,222 falls 10 rials short.
PUBLISHED = [
    published(0, 104166670, 30, "50/06/01", "0"),
    published(1, 95000005, 31, "61/02/31", "70/01/15"),
    published(2, 88888890, 29, "13650509", "0"),
    published(3, 120000010, 31, "13700101", "13901229"),
    published(4, 77777780, 30, "02/05/09", "0", wage_off=500000),
    published(5, 66666670, 31, "55/11/30", "0"),
    published(6, 99999999, 31, "59/07/01", "0", wage_off=-250000),
    published(7, 45000000, 15, "80/12/29", "0"),
    published(8, 110000000, 31, "48/03/31", "0", wage_off=1000000),
]
BADDATE = [dict(r) for r in PUBLISHED]
BADDATE[2]["DSW_BDATE"] = "65/13/45"


def field_bytes(kind, width, dec, value):
    if kind == "C":
        raw = dos(value) if isinstance(value, str) and value in DOS else str(value).encode("ascii")
        assert len(raw) <= width, (value, width)
        return raw.ljust(width, b" ")
    text = ("%.*f" % (dec, value)) if dec else str(int(value))
    assert len(text) <= width, (value, width)
    return text.rjust(width).encode("ascii")


def table(fields, records):
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(w for _, _, w, _ in fields)
    out = bytearray(struct.pack("<B3BIHH", 0x03, 124, 3, 20, len(records), header_length, record_length))
    out += bytes(17) + bytes([0x7E, 0, 0])
    for name, kind, width, dec in fields:
        out += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), width, dec)
    out += b"\x0d"
    for rec in records:
        out += b" " + b"".join(field_bytes(k, w, d, rec.get(n, "" if k == "C" else 0)) for n, k, w, d in fields)
    out += b"\x1a"
    return bytes(out)


def header_for(records, wide, tmah_delta=0.0):
    s = lambda f: sum(r[f] for r in records)
    rec = {
        "DSK_ID": "1234567890", "DSK_NAME": "صندوق", "DSK_FARM": "محمد", "DSK_ADRS": "سرخرود",
        "DSK_KIND": 0, "DSK_YY": 3, "DSK_MM": 1, "DSK_LISTNO": "01", "DSK_DISC": "",
        "DSK_NUM": len(records), "DSK_TDD": s("DSW_DD"), "DSK_TROOZ": s("DSW_ROOZ"),
        "DSK_TMAH": s("DSW_MAH") + tmah_delta, "DSK_TMAZ": s("DSW_MAZ"), "DSK_TMASH": s("DSW_MASH"),
        "DSK_TTOTL": s("DSW_TOTL"), "DSK_TBIME": s("DSW_BIME"), "DSK_TKOSO": s("DSW_BIME20"),
        "DSK_BIC": s("DSW_MASH") * 3 // 100, "DSK_RATE": 23, "DSK_PRATE": 0, "DSK_BIMH": 0, "MON_PYM": "",
    }
    if wide:
        rec["DSK_INC"] = sum(r["DSW_DD"] * r["DSW_INC"] for r in records)
        rec["DSK_SPOUSE"] = s("DSW_SPOUSE")
    return rec


def write(folder, worker_name, header_name, wfields, hfields, records, header):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, worker_name), "wb") as f:
        f.write(table(wfields, records))
    with open(os.path.join(folder, header_name), "wb") as f:
        f.write(table(hfields, [header]))


def main():
    out = sys.argv[1]
    write(os.path.join(out, "clean"), "DSKWOR00.DBF", "DSKKAR00.DBF", WORKER_WIDE, HEADER_WIDE, CLEAN,
          header_for(CLEAN, True))
    write(os.path.join(out, "plain"), "dskwor05.dbf", "dskkar05.dbf", WORKER_BASE, HEADER_BASE, CLEAN,
          header_for(CLEAN, False))
    write(os.path.join(out, "off"), "dskwor00.dbf", "dskkar00.dbf", WORKER_WIDE, HEADER_WIDE, CLEAN,
          header_for(CLEAN, True, 0.0001))
    write(os.path.join(out, "faults"), "dskwor00.dbf", "dskkar00.dbf", WORKER_WIDE, HEADER_WIDE, FAULTS,
          header_for(FAULTS, True))
    write(os.path.join(out, "published"), "dskwor00.dbf", "dskkar00.dbf", WORKER_PUBLISHED, HEADER_PUBLISHED,
          PUBLISHED, header_for(PUBLISHED, True))
    write(os.path.join(out, "baddate"), "dskwor00.dbf", "dskkar00.dbf", WORKER_PUBLISHED, HEADER_PUBLISHED,
          BADDATE, header_for(BADDATE, True))
    older = header_for(CLEAN, True)
    older["DSK_TBIM20"] = older["DSK_TKOSO"]
    write(os.path.join(out, "older"), "dskwor00.dbf", "dskkar00.dbf", WORKER_WIDE, HEADER_OLDER, CLEAN, older)
    h = header_for(CLEAN, True)
    print(json.dumps({k: h[k] for k in ("DSK_NUM", "DSK_TDD", "DSK_TMAH", "DSK_TMASH", "DSK_INC", "DSK_SPOUSE")}))


main()
