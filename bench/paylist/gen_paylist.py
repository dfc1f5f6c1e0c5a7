#!/usr/bin/python3
"""Writes a payroll workbook of N employees (default 10,000) in the columns of
the shipped sample workshop's mapping, for the payslip benchmark: the rows of
tests/data/paylist/make_paylist.py's employee(), names and amounts varied."""
import os
import random
import sys

import xlsxwriter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "data", "paylist"))
from make_paylist import NUMBER, TEXT, employee  # noqa: E402

FIRST = ["محمد", "علي", "زهرا", "فاطمه", "حسين", "مريم", "رضا", "سارا", "مهدي", "نرگس"]
LAST = ["رضايي", "احمدي", "کريمي", "حسيني", "محمدي", "موسوي", "جعفري", "کاظمي"]


def column(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def main():
    path = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    rnd = random.Random(1403)
    wb = xlsxwriter.Workbook(path, {"constant_memory": True})
    ws = wb.add_worksheet("حقوق")
    columns = {**{k: column(v) for k, v in TEXT.items()}, **{k: column(v) for k, v in NUMBER.items()}}
    for i in range(n):
        row = employee(str(1000 + i), rnd.choice(FIRST), rnd.choice(LAST), rnd.choice([31, 30, 29, 20]),
                       rnd.randrange(60000000, 120000000, 1000), 9000000, rnd.randrange(0, 5000000, 1000),
                       rnd.choice([0, 4, 12.5]), rnd.randrange(0, 3000000, 1000), rnd.choice([0, 500000]))
        for name, c in sorted(columns.items(), key=lambda kv: kv[1]):
            value = row.get(name)
            if value is None:
                continue
            if name in TEXT:
                ws.write_string(3 + i, c, str(value))
            else:
                ws.write_number(3 + i, c, value)
    wb.close()


if __name__ == "__main__":
    main()
