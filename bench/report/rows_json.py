#!/usr/bin/python3
"""Reads the benchmark workbook's payment columns (bench/bank/workshop.sql's
mapping) into the bank list's dataset as JSON, with the workshop's name and
employer as bench/bank/workshop.sql gives them, for the ReportLab peer and for
bench_report: rows with a positive net amount, as the payment list keeps them.
    rows_json.py BOOK.xlsx OUT.json"""
import json
import sys

import openpyxl


def text(v):
    if v is None:
        return ""
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    return str(v)


def main():
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    rows = []
    for r in book.worksheets[0].iter_rows(min_row=4, values_only=True):
        amount = r[28] if len(r) > 28 else None
        if not isinstance(amount, (int, float)) or amount <= 0 or r[0] is None:
            continue
        rows.append({"شماره پرسنلي": text(r[0]), "نام": text(r[2]), "نام خانوادگي": text(r[3]),
                     "نام پدر": text(r[4]), "حساب": text(r[1]), "شماره کارت": text(r[22]), "مبلغ": amount,
                     "نام کارگاه": "کارگاه محک", "نام کارفرما": ""})
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        json.dump({"frxDBDataset1": rows}, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
