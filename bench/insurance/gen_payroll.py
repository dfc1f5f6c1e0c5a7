#!/usr/bin/python3
"""Writes a payroll workbook of N employees (default 10,000) and 45 columns for
the insurance list benchmark: captions in row 3, employees from row 4, a totals
row below them. Columns B..AB carry the insurance fields in the order of the
test workshop (tests/data/insurance), the rest are other payroll amounts.

The workshop record holds its totals in fixed widths (days in six digits,
amounts in twelve): past 10,000 employees the days and wages are drawn
smaller, so that a 50,000-employee list still fits them."""
import random
import sys

import xlsxwriter

FIRST = ["محمد", "علی", "زهرا", "فاطمه", "حسین", "مریم", "رضا", "سارا", "مهدی", "نرگس"]
LAST = ["رضایی", "احمدی", "کریمی", "حسینی", "محمدی", "موسوی", "جعفری", "کاظمی"]
PLACES = ["تهران", "شیراز", "مشهد", "تبریز", "اصفهان", "کرج"]
JOBS = ["کارگر ساده", "منشی", "حسابدار", "راننده", "نگهبان", "تکنسین"]


def main():
    path = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    rnd = random.Random(1403)
    wb = xlsxwriter.Workbook(path, {"constant_memory": True})
    ws = wb.add_worksheet("حقوق")
    ws.right_to_left()
    ws.write(0, 0, "ليست حقوق")
    for c in range(45):
        ws.write(2, c, "ستون %d" % (c + 1))
    total_mash = 0
    large = n > 10000
    for i in range(n):
        r = 3 + i
        if large:
            days = rnd.choice([19, 18, 15, 12, 10])
            rooz = rnd.randrange(300000, 1000000, 1000)
            maz = rnd.randrange(0, 2000000, 1000)
        else:
            days = rnd.choice([31, 31, 30, 29, 20])
            rooz = rnd.randrange(900000, 3000000, 1000)
            maz = rnd.randrange(0, 10000000, 1000)
        mah = rooz * days
        mash = mah + maz
        total_mash += mash
        sex = rnd.choice(["مرد", "زن"])
        row = [i + 1, "%08d" % (10000000 + i), rnd.choice(FIRST), rnd.choice(LAST), rnd.choice(FIRST),
               str(rnd.randrange(1, 99999)), rnd.choice(PLACES), "1390/01/15", "1365/05/09", sex, "ايراني",
               rnd.choice(JOBS), "1400/01/01", "", days, rooz, mah, maz, mash, mash + 2000000,
               round(mash * 0.07), 0, "%06d" % rnd.randrange(999999), "%010d" % rnd.randrange(10 ** 9),
               rnd.randrange(0, 100000, 100), rnd.choice([0, 500000]), round(mash * 0.2), round(mash * 0.03)]
        row += [rnd.randrange(0, 5000000, 1000) for _ in range(45 - len(row))]
        for c, v in enumerate(row):
            if v != "":
                ws.write(r, c, v)
    ws.write(3 + n, 2, "جمع")
    ws.write(3 + n, 18, total_mash)
    wb.close()


if __name__ == "__main__":
    main()
