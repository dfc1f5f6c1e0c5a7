#!/usr/bin/python3
"""Makes the second month of the history tests with openpyxl, from the first
month's workbooks of the insurance and bank tests.

payroll_month2.xlsx (from ../insurance/payroll.xlsx): the fourth employee
(row 7, insurance number 45678901) is gone, and the second (row 5,
23456789) has her daily and monthly wage, insurable total and share raised
by half.

bank_month2.xlsx (from ../bank/bank.xlsx): the first employee of sheet 1
(row 2, national code 0012345678) has a new account.
"""
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))


def payroll():
    book = openpyxl.load_workbook(os.path.join(HERE, "..", "insurance", "payroll.xlsx"))
    sheet = book.worksheets[0]
    for column in range(1, sheet.max_column + 1):
        sheet.cell(row=7, column=column).value = None
    for column in "PQSTU":  # daily, monthly, insurable, total, employee's share
        cell = sheet[f"{column}5"]
        cell.value = cell.value * 3 // 2
    book.save(os.path.join(HERE, "payroll_month2.xlsx"))


def bank():
    book = openpyxl.load_workbook(os.path.join(HERE, "..", "bank", "bank.xlsx"))
    book.worksheets[0]["G2"] = "7654321"
    book.save(os.path.join(HERE, "bank_month2.xlsx"))


if __name__ == "__main__":
    payroll()
    bank()
