#!/usr/bin/python3
"""Makes payroll.xlsx, the workbook of the insurance list tests, with openpyxl.

Sheet "حقوق آذر": a title in row 1, captions in row 3, employees in rows 4-7,
a totals row in row 8 (its insurance-number cell empty), and a few rows
further down (11-14) that the error cases read on their own.
"""
import datetime
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))

CAPTIONS = [
    "رديف", "شماره بيمه", "نام", "نام خانوادگي", "نام پدر", "شماره شناسنامه", "محل صدور",
    "تاريخ صدور", "تاريخ تولد", "جنسيت", "مليت", "شغل", "تاريخ شروع", "تاريخ پايان",
    "کارکرد", "دستمزد روزانه", "دستمزد ماهانه", "مزاياي مشمول", "جمع مشمول", "جمع کل",
    "بيمه سهم کارگر", "نرخ", "کد شغل", "کد ملي", "پايه سنوات", "حق تاهل", "سهم کارفرما", "بيمه بيکاري",
]

# Persian yeh and keheh as a clerk types them; the list turns them into the
# program's own forms before converting.
EMPLOYEES = [
    [1, "12345678", "محمد", "رضایی", "علی", "123", "تهران", "1390/01/15", "65/05/09", "مرد",
     "ایرانی", "کارگر", "1400/01/01", "", 31, 1000000, 31000000, 5000000, 36000000, 40000000,
     2520000, 0, "123456", "0012345678", 1000, 500000, 7200000, 1080000],
    [2, "23456789", "زهرا", "کریمی", "حسن", "456", "شیراز", "1402/05/09",
     datetime.datetime(1990, 3, 21), " زن ", "ایرانی", "منشی", "1401/07/01", "", 30, 900000,
     27000000, 3000000, 30000000, 30000000, 2100000, 0, "654321", "0023456789", 1200, 0,
     1500000, 900000],
    [3, "34567890", "سارا", "احمدی", "رضا", "789", "مشهد", "1395/11/30", "020509", "زن",
     "ایرانی", "حسابدار", "1403/01/01", "1403/09/20", 20, 1100000, 22000000, 0, 22000000, 22000000,
     1540000, 0, "222333", "0034567890", 0, "250000", 4400000, 660000],
    [4, "45678901", "John", "Smith", "Peter", "1000", "London", "13950101", "1360/02/03", "آقا",
     "انگلیسی", "مشاور", "1402/01/01", "", 31, 1500000, 46500000, 0, 46500000, 50000000,
     3255000, 0, "999999", "0045678901", "", "", "", ""],
]

TOTALS = ["", "", "جمع", "", "", "", "", "", "", "", "", "", "", "",
          112, "", 126500000, 8000000, 134500000, 142000000, 9415000]

# Rows read alone by the error cases: row 11 is a good row, row 38 one with
# dates of 0; rows 20 to 36
# hold one fault each, in the order of FAULTS (row 31 is left empty).
GOOD = [5, "56789012", "مریم", "نوری", "احمد", "11", "قم", "1390/01/01", "1370/01/01", "زن",
        "ایرانی", "کارگر", "1400/01/01", "", 31, 1000, 31000, 0, 31000, 31000, 2170, 0, "1", "1", "", "",
        "", ""]
COLUMN = {"ID1": 1, "FNAME": 2, "LNAME": 3, "IDATE": 7, "BDATE": 8, "DD": 14, "ROOZ": 15, "MAH": 16,
          "SPOUSE": 25, "BIME20": 26, "BIME3": 27}
FAULTS = [
    ("ROOZ", "12a"),             # 20: letters in a number
    ("FNAME", "ب" * 61),         # 21: a name wider than its field
    ("ID1", "12345678901"),      # 22: an insurance number wider than its field
    ("MAH", -5000),              # 23: a negative amount
    ("DD", -3),                  # 24: negative days
    ("DD", 32),                  # 25: days above 31
    ("DD", 30.5),                # 26: a fraction of a day
    ("BDATE", "1365/13/45"),     # 27: no such month and day
    ("IDATE", "abcdefgh"),       # 28: no date at all
    ("FNAME", "علی\tرضا"),       # 29: a tab in a text
    ("LNAME", "نوری\nزاده"),      # 30: a line break in a text
    None,                        # 31: the end row runs past the data
    ("SPOUSE", "1,000"),         # 32: a marriage allowance with a thousands separator
    ("BIME3", "12x"),            # 33: an unemployment share that is no number
    ("BIME20", "1,500,000"),     # 34: an employer share with thousands separators
    ("FNAME", "علی\U0001F600"),   # 35: an emoji, which no code page of the pair holds
    ("LNAME", "رضا\u202e"),       # 36: a right-to-left override, invisible
]


def error_rows():
    rows = {11: GOOD}
    # Row 38: issue and start dates of 0, which other programs write for "not known".
    unknown = list(GOOD)
    unknown[0], unknown[7], unknown[12] = 38, 0, "0"
    rows[38] = unknown
    for i, fault in enumerate(FAULTS):
        if fault is None:
            continue
        values = list(GOOD)
        values[0] = 20 + i
        values[COLUMN[fault[0]]] = fault[1]
        rows[20 + i] = values
    return rows


def main():
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "حقوق آذر"
    ws.sheet_view.rightToLeft = True
    ws["A1"] = "ليست حقوق و دستمزد آذر 1403"
    for col, caption in enumerate(CAPTIONS, start=1):
        ws.cell(row=3, column=col, value=caption)
    for r, values in enumerate(EMPLOYEES, start=4):
        for col, v in enumerate(values, start=1):
            if v != "":
                ws.cell(row=r, column=col, value=v)
    for col, v in enumerate(TOTALS, start=1):
        if v != "":
            ws.cell(row=8, column=col, value=v)
    for r, values in error_rows().items():
        for col, v in enumerate(values, start=1):
            if v != "":
                ws.cell(row=r, column=col, value=v)
    ws.cell(row=5, column=9).number_format = "yyyy-mm-dd"
    wb.create_sheet("خلاصه")
    wb.save(os.path.join(HERE, "payroll.xlsx"))


if __name__ == "__main__":
    main()
