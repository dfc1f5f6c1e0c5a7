#!/usr/bin/python3
"""Makes payroll.xlsx, the workbook of the column mapping tests, with openpyxl.

Sheet 1 "حقوق": a title in row 1, 29 captions in row 2 (A to AC), the four
employees of tests/data/insurance/payroll.xlsx in rows 3-6, their columns in
another order. The captions are the descriptions of the test workshop's fields
as a clerk might type them: Persian yeh, Arabic kaf, zero-width non-joiners,
doubled spaces.
Sheet 2 "بي عنوان": cell A2 empty, captions from B2 on.
Sheet 3 "فاصله": captions A2 to E2, F2 empty, captions again in G2 and H2.
"""
import os
import sys

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "insurance"))
from make_payroll import EMPLOYEES  # noqa: E402  the same people, the same values

ZWNJ = "\u200c"

# The caption of each column of the insurance workbook (A to AB), in its order.
CAPTIONS = [
    "رديف", "شماره بیمه", "نام", "نام" + ZWNJ + "خانوادگی", "نام پدر", "شماره  شناسنامه ", "محل صدور",
    "تاريخ صدور", "تاريخ تولد", "جنسيت", "مليت", "شغل", "تاريخ شروع بکار", "تاريخ ترک کار",
    "روزهاي کارکرد", "دستمزد روزانه", "دستمزد ماهانه", "مزاياي ماهانه مشمول", "جمع دستمزد و مزاياي مشمول",
    "جمع کل دستمزد و مزايا", "حق بيمه سهم بيمه شده", "نرخ پورسانتاژ", "\u0643د شغل", "کد ملي",
    # Arabic yeh and a zero-width non-joiner for the field's "پایه سنوات"
    "پايه" + ZWNJ + "سنوات", "حق تاهل", "حق بيمه سهم کارفرما", "بيمه بيکاري",
]

# The new order: the row number first, then the other columns backwards, and a
# column no field takes last (AC).
ORDER = [0] + list(range(27, 0, -1))


def main():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "حقوق"
    ws.sheet_view.rightToLeft = True
    ws["A1"] = "ليست حقوق آذر 1403"
    for col, old in enumerate(ORDER, start=1):
        ws.cell(row=2, column=col, value=CAPTIONS[old])
        for r, values in enumerate(EMPLOYEES, start=3):
            if values[old] != "":
                ws.cell(row=r, column=col, value=values[old])
    ws.cell(row=2, column=29, value="توضيحات")
    ws.cell(row=3, column=29, value="بدون توضيح")

    blank = wb.create_sheet("بي عنوان")
    for col, caption in enumerate(CAPTIONS[1:6], start=2):
        blank.cell(row=2, column=col, value=caption)

    gap = wb.create_sheet("فاصله")
    for col, caption in enumerate(CAPTIONS[:5], start=1):
        gap.cell(row=2, column=col, value=caption)
    gap.cell(row=2, column=7, value="جنسيت")
    gap.cell(row=2, column=8, value="شماره بیمه")
    wb.save(os.path.join(HERE, "payroll.xlsx"))


if __name__ == "__main__":
    main()
