#!/usr/bin/python3
"""Makes banklist.xlsx, the workbook of the bank list report tests, with openpyxl.

Two sheets in the layouts of tests/data/bank/bank.xlsx, long enough for the
list to run over several pages. Sheet 1 (workshop 3): A personnel number,
B first name, C last name, D father, E birth certificate, F national code,
G account, H net amount, I card number; employees in rows 2-51 (row 7 is paid
nothing and is left out). Sheet 2 (workshop 4): A personnel number, B net
amount, C account, D card number; employees in rows 4-48.
"""
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    book = openpyxl.Workbook()
    first = book.active
    first.title = "کارگاه الف"
    for i in range(50):
        row = 2 + i
        amount = 0 if row == 7 else 1000000 + 10000 * i
        values = [str(100 + i), "نام%d" % i, "خانواده %d" % i, "پدر", str(i), "00%08d" % i, str(7000 + i), amount,
                  "60379912%08d" % i]
        for c, v in enumerate(values, start=1):
            first.cell(row=row, column=c, value=v)
    second = book.create_sheet("کارگاه ب")
    second.cell(row=1, column=1, value="ليست حقوق")
    for i in range(45):
        row = 4 + i
        for c, v in enumerate([str(500 + i), 2000000 + 1000 * i, str(9000 + i), ""], start=1):
            if v != "":
                second.cell(row=row, column=c, value=v)
    book.save(os.path.join(HERE, "banklist.xlsx"))


if __name__ == "__main__":
    main()
