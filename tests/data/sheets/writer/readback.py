#!/usr/bin/python3
"""Reads a workbook the program wrote with independent tools and prints it as
JSON: openpyxl for .xlsx, xlrd for .xls, after msoffcrypto-tool when the file
is encrypted. Prints the sheet names, the right-to-left flag, the frozen
split (rows, columns), and every non-empty cell of the first sheet as
[row (from 1), column (from 0), "s" or "n", value, font name, font size,
number format]. Exit status 3 when msoffcrypto-tool refuses the password.
Usage: readback.py FILE [PASSWORD]"""
import io
import json
import sys

import msoffcrypto
import openpyxl
import xlrd


def open_bytes(path, password):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"\xd0\xcf\x11\xe0"):
        return data, False
    office = msoffcrypto.OfficeFile(io.BytesIO(data))
    if not office.is_encrypted():
        return data, True
    if password is None:
        sys.exit("encrypted, no password given")
    try:
        try:
            office.load_key(password=password, verify_password=True)
        except TypeError:  # the .xls reader checks the password while decrypting
            office.load_key(password=password)
        out = io.BytesIO()
        office.decrypt(out)
    except Exception as e:  # msoffcrypto's refusal of a wrong password
        print("refused: %s" % e, file=sys.stderr)
        sys.exit(3)
    data = out.getvalue()
    return data, not data.startswith(b"PK")


def number(v):
    return float(v)


def read_xlsx(data):
    book = openpyxl.load_workbook(io.BytesIO(data))
    ws = book.worksheets[0]
    cells = []
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            kind = "s" if isinstance(c.value, str) else "n"
            value = c.value if kind == "s" else number(c.value)
            cells.append([c.row, c.column - 1, kind, value, c.font.name, float(c.font.sz), c.number_format])
    frozen = [0, 0]
    if ws.freeze_panes:
        top = ws[ws.freeze_panes]
        frozen = [top.row - 1, top.column - 1]
    return {"sheets": book.sheetnames, "rtl": bool(ws.sheet_view.rightToLeft), "frozen": frozen, "cells": cells}


def read_xls(data):
    book = xlrd.open_workbook(file_contents=data, formatting_info=True)
    sh = book.sheet_by_index(0)
    cells = []
    for r in range(sh.nrows):
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype not in (xlrd.XL_CELL_TEXT, xlrd.XL_CELL_NUMBER):
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            fmt = book.format_map[xf.format_key].format_str
            kind = "s" if cell.ctype == xlrd.XL_CELL_TEXT else "n"
            value = cell.value if kind == "s" else number(cell.value)
            cells.append([r + 1, c, kind, value, font.name, font.height / 20.0, fmt])
    frozen = [sh.horz_split_pos, sh.vert_split_pos] if sh.panes_are_frozen else [0, 0]
    return {"sheets": book.sheet_names(), "rtl": bool(sh.columns_from_right_to_left), "frozen": frozen, "cells": cells}


def main():
    path = sys.argv[1]
    password = sys.argv[2] if len(sys.argv) > 2 else None
    data, compound = open_bytes(path, password)
    print(json.dumps(read_xls(data) if compound else read_xlsx(data), ensure_ascii=False))


main()
