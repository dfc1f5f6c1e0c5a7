#!/usr/bin/python3
"""The reference writers of the workbook writing benchmark: the same 10,000 x
32 values as bench_sheetwrite (same arithmetic), with the field-name row, the
title row, Tahoma 10, "#,##0" / "#,##0.00" number formats, the first row
frozen and the sheet right to left, written by XlsxWriter (constant-memory
mode) or xlwt. Prints "name<TAB>seconds<TAB>peakMB<TAB>bytes<TAB>cpuSeconds",
the CPU time of the write alone.

Usage: write_python.py xlsxwriter|xlwt FOLDER [ROWS]"""
import os
import resource
import sys
import time

# Loaded before the clock starts: the figure is the write's alone.
import xlsxwriter
import xlwt

FIELDS = ["DSW_ID", "DSW_YY", "DSW_MM", "DSW_LISTNO", "DSW_ID1", "DSW_FNAME", "DSW_LNAME", "DSW_DNAME",
          "DSW_IDNO", "DSW_IDPLC", "DSW_IDATE", "DSW_BDATE", "DSW_SEX", "DSW_NAT", "DSW_OCP", "DSW_SDATE",
          "DSW_EDATE", "DSW_DD", "DSW_ROOZ", "DSW_MAH", "DSW_MAZ", "DSW_MASH", "DSW_TOTL", "DSW_BIME",
          "DSW_PRATE", "DSW_KOSO", "PER_NATCOD", "DSW_JOB", "DSW_BIME20", "DSW_INC", "DSW_SPOUSE", "DSW_BIME3"]
KINDS = "tiitdtttdtddtttddiffffffiftdfifi"
WORDS = ["محمد", "علي", "حسين", "رضا", "فاطمه", "زهرا", "مريم", "احمدي",
         "کريمي", "تهران", "مشهد", "کارگر", "ايراني", "مرد", "زن", "اصفهان"]


def value_at(r, c):
    k = KINDS[c]
    if k == "t":
        return "%s %d" % (WORDS[(r * 7 + c * 3) % 16], r % 97)
    if k == "d":
        return str(1000000 + r * 13 + c)
    if k == "i":
        return (r * 31 + c) % 1000
    return ((r * 7919 + c * 104729) % 100000000) / (1.0 if c % 2 else 100.0)


def number_format(v):
    return "#,##0" if float(v).is_integer() else "#,##0.00"


def write_xlsxwriter(path, rows):
    book = xlsxwriter.Workbook(path, {"constant_memory": True})
    sheet = book.add_worksheet("فایل بیمه")
    text = book.add_format({"font_name": "Tahoma", "font_size": 10})
    numbers = {f: book.add_format({"font_name": "Tahoma", "font_size": 10, "num_format": f})
               for f in ("#,##0", "#,##0.00")}
    for c, name in enumerate(FIELDS):
        sheet.write_string(0, c, name, text)
    for c, name in enumerate(FIELDS):
        sheet.write_string(1, c, name.lower(), text)
    for r in range(rows):
        for c in range(32):
            v = value_at(r, c)
            if isinstance(v, str):
                sheet.write_string(r + 2, c, v, text)
            else:
                sheet.write_number(r + 2, c, v, numbers[number_format(v)])
    sheet.freeze_panes(1, 0)
    sheet.right_to_left()
    book.close()


def write_xlwt(path, rows):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("فایل بیمه")
    text = xlwt.easyxf("font: name Tahoma, height 200")
    numbers = {f: xlwt.easyxf("font: name Tahoma, height 200", num_format_str=f) for f in ("#,##0", "#,##0.00")}
    for c, name in enumerate(FIELDS):
        sheet.write(0, c, name, text)
        sheet.write(1, c, name.lower(), text)
    for r in range(rows):
        row = sheet.row(r + 2)
        for c in range(32):
            v = value_at(r, c)
            row.write(c, v, text if isinstance(v, str) else numbers[number_format(v)])
    sheet.set_panes_frozen(True)
    sheet.set_horz_split_pos(1)
    sheet.cols_right_to_left = True
    book.save(path)


def main():
    which, folder = sys.argv[1], sys.argv[2]
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 10000
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "python." + ("xlsx" if which == "xlsxwriter" else "xls"))
    cpu_start = time.process_time()
    start = time.perf_counter()
    (write_xlsxwriter if which == "xlsxwriter" else write_xlwt)(path, rows)
    seconds = time.perf_counter() - start
    cpu = time.process_time() - cpu_start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
    print("%s\t%.3f\t%.1f\t%d\t%.3f" % (which, seconds, peak, os.path.getsize(path), cpu))


main()
