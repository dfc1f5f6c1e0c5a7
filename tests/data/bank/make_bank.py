#!/usr/bin/python3
"""Makes bank.xlsx, the workbook of the payment list tests, with openpyxl.

Sheet 1 "کارگاه الف" (workshop 3 of the tests): captions in row 1, employees in
rows 2-5, a totals row in row 6, and rows 10-15 that the error cases read on
their own. Columns: A personnel number, B first name, C last name, D father,
E birth certificate, F national code, G account, H net amount, I card number.

Sheet 2 "کارگاه ب" (workshop 4): other columns and rows: A personnel number,
B net amount, C account, D card number; employees in rows 4-5.
"""
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))

FIRST = [
    ["شماره", "نام", "نام خانوادگي", "نام پدر", "شناسنامه", "کد ملي", "حساب", "خالص", "کارت"],
    ["101", "محمد", "رضايي", "علي", "12", "0012345678", "1234567", 2500000, "6037991234567890"],
    ["102", "زهرا", "کريمي", "حسن", "13", "0023456789", "89", 0, ""],
    ["103", "سارا", "احمدي", "رضا", "14", "0034567890", "555", -100, ""],
    ["104", "علي", "نوري", "احمد", "15", "0045678901", " 777 ", "3000000", "6219861000000001"],
    ["", "جمع", "", "", "", "", "", 5499900, ""],
]

# Rows 10-15: a fraction of a rial, an empty account, no number, a good row, an
# account with a minus sign the bank file's code page lacks, an account in
# Persian digits (written as ASCII digits).
BAD = [
    ["201", "مريم", "نوري", "احمد", "16", "1", "9001", 1500.5, ""],
    ["202", "رضا", "جعفري", "حسين", "17", "2", "  ", 1000, ""],
    ["203", "مهدي", "کاظمي", "علي", "18", "3", "9003", "12a", ""],
    ["204", "نرگس", "موسوي", "رضا", "19", "4", "9004", 7000, ""],
    ["205", "ليلا", "صادقي", "مجيد", "20", "5", "9005\u22121", 2000, ""],
    ["206", "حميد", "رحيمي", "جواد", "21", "6", "۹۰۰۶", 3000, ""],
]

SECOND = {4: ["301", 1000000, "4001", ""], 5: ["302", 2000000, "4002", ""]}


def main():
    book = openpyxl.Workbook()
    first = book.active
    first.title = "کارگاه الف"
    for r, values in enumerate(FIRST, start=1):
        for c, v in enumerate(values, start=1):
            first.cell(row=r, column=c, value=v)
    for r, values in enumerate(BAD, start=10):
        for c, v in enumerate(values, start=1):
            first.cell(row=r, column=c, value=v)
    second = book.create_sheet("کارگاه ب")
    second.cell(row=1, column=1, value="ليست حقوق")
    for r, values in SECOND.items():
        for c, v in enumerate(values, start=1):
            if v != "":
                second.cell(row=r, column=c, value=v)
    book.save(os.path.join(HERE, "bank.xlsx"))


if __name__ == "__main__":
    main()
