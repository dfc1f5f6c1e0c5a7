#!/usr/bin/python3
"""The peer of the bank list: the same table drawn with ReportLab's canvas,
Persian shaped with arabic_reshaper and ordered with python-bidi (each distinct
text shaped once; cells of digits only are drawn as they are), on A4 pages of
40 lines with the page header, the page sum and the page counter, and the grand total.
    reportlab_bank.py ROWS.json OUT.pdf"""
import functools
import json
import sys

import arabic_reshaper
from bidi.algorithm import get_display
from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

pdfmetrics.registerFont(TTFont("Tahoma", "/usr/share/wine/fonts/tahoma.ttf"))
pdfmetrics.registerFont(TTFont("TahomaBold", "/usr/share/wine/fonts/tahomabd.ttf"))

# Columns from the right: title, width (mm), field.
COLUMNS = [("رديف", 12, None), ("شماره پرسنلي", 24, "شماره پرسنلي"), ("نام خانوادگي", 36, "نام خانوادگي"),
           ("نام ", 28, "نام"), ("شماره حساب", 30, "حساب"), ("شماره  کارت", 34, "شماره کارت"), ("مبلغ", 26, "مبلغ")]
ROWS_PER_PAGE = 40


@functools.lru_cache(maxsize=None)
def shaped(text):
    if text.replace(",", "").isdigit():
        return text
    return get_display(arabic_reshaper.reshape(text))


def draw_header(c, page, pages):
    top = A4[1] - 10 * mm
    c.setFont("TahomaBold", 10)
    c.drawRightString(A4[0] - 10 * mm, top - 5 * mm, shaped("نام شرکت"))
    c.setFont("TahomaBold", 13)
    c.drawCentredString(A4[0] / 2, top - 13 * mm, shaped("ليست خالص پرداختي "))
    c.setFont("TahomaBold", 9)
    right = A4[0] - 10 * mm
    for title, w, _ in COLUMNS:
        c.rect(right - w * mm, top - 25 * mm, w * mm, 8 * mm)
        c.drawCentredString(right - w * mm / 2, top - 22 * mm, shaped(title))
        right -= w * mm


def draw_footer(c, page, pages, page_sum):
    y = 15 * mm
    c.setFont("TahomaBold", 9)
    c.drawRightString(A4[0] - 10 * mm, y, shaped("صفحه : %d از %d" % (page, pages)))
    c.drawRightString(96 * mm, y, shaped("جمع صفحه : "))
    c.rect(10 * mm, y - 2 * mm, 26 * mm, 6 * mm)
    c.drawCentredString(23 * mm, y, "{:,.0f}".format(page_sum))


def main():
    rows = json.load(open(sys.argv[1], encoding="utf-8"))["frxDBDataset1"]
    pages = max(1, -(-len(rows) // ROWS_PER_PAGE))
    c = canvas.Canvas(sys.argv[2], pagesize=A4)
    total = 0
    for p in range(pages):
        draw_header(c, p + 1, pages)
        c.setFont("Tahoma", 9)
        y = A4[1] - 35 * mm
        page_sum = 0
        for i, row in enumerate(rows[p * ROWS_PER_PAGE:(p + 1) * ROWS_PER_PAGE]):
            line = p * ROWS_PER_PAGE + i + 1
            right = A4[0] - 10 * mm
            for title, w, field in COLUMNS:
                value = str(line) if field is None else (
                    "{:,.0f}".format(row[field]) if field == "مبلغ" else row[field])
                c.rect(right - w * mm, y - 6 * mm, w * mm, 6 * mm)
                c.drawCentredString(right - w * mm / 2, y - 4.2 * mm, shaped(value))
                right -= w * mm
            y -= 6 * mm
            page_sum += row["مبلغ"]
        total += page_sum
        if p == pages - 1:
            c.setFont("TahomaBold", 10)
            c.drawRightString(96 * mm, y - 6 * mm, shaped(" جمع کل :  "))
            c.drawCentredString(23 * mm, y - 6 * mm, "{:,.0f}".format(total))
        draw_footer(c, p + 1, pages, page_sum)
        c.showPage()
    c.save()


if __name__ == "__main__":
    main()
