#!/usr/bin/python3
"""Writes bime_from_dbf.rtpl, the printout of an insurance file pair, in the
format of make_templates.py.

The program compiles this same file in as its built-in layout for when the
reports folder has none, so the shipped template and the fallback are one
layout. Run once when the layout changes; offices then change their copies in
the designer. Items are placed from the right, as the pages read.
"""
from make_templates import save, text

# A3 landscape less 10 mm margins: A4 cannot hold nine columns of 13-digit
# amounts, 10-digit codes, 30-letter names and 50-letter job titles at a
# readable size.
WIDTH = 400.0
ROW = 7.0  # two lines of a name or a job title
CELL = {"frame": {"sides": "ltrb", "width": 0.2}, "padding": 0.6, "valign": "center"}
HEADER = "frxDBDataset2"
AMOUNT = ",0.###"
# The whole premium: unemployment, employer and employee shares of the header.
PREMIUM = "<%s.DSK_BIC> + <%s.DSK_TBIM20> + <%s.DSK_TBIME>" % (HEADER, HEADER, HEADER)

# From the right: title, width, value (an expression of the employee dataset),
# kind: "text", "code", "days" (summed, plain) or "amount" (summed, ",0.###").
COLUMNS = [
    ("رديف", 8, "Line#", "code"),
    ("شماره بيمه", 15, "<شماره بيمه>", "code"),
    ("نام", 28, "<نام>", "text"),
    ("نام خانوادگي", 32, "<نام خانوادگي>", "text"),
    ("نام پدر", 30, "<نام پدر>", "text"),
    ("شماره شناسنامه", 15, "<شماره شناسنامه>", "code"),
    ("جنسيت", 8, "<جنسيت>", "text"),
    ("شغل", 40, "<شغل>", "text"),
    ("ترک کار", 16, "<تاريخ ترک کار>", "code"),
    ("آغاز بکار", 16, "<تاريخ آغاز بکار>", "code"),
    ("کارکرد", 9, "<کارکرد>", "days"),
    ("دستمزد روزانه", 21, "<دستمزد روزانه>", "amount"),
    ("دستمزد ماه", 21, "<دستمزد ماه>", "amount"),
    ("مزاياي مشمول", 21, "<مزاياي مشمول>", "amount"),
    ("جمع مشمول", 21, "<جمع مشمول>", "amount"),
    ("جمع مشمول و غير مشمول", 21, "<جمع مشمول و غير مشمول>", "amount"),
    ("بيمه سهم کارگر", 21, "<بيمه سهم کارگر>", "amount"),
    # The deductions column's title comes with the file: "کسورات", or "20% بيمه"
    # when the file has no deductions but the employer's share.
    ("[<%s.deduction_title>]" % HEADER, 21, "<کسور>", "amount"),
    ("جمع مشمول و غير مشمول منهاي کسورات", 21, "<خالص>", "amount"),
    ("کدملي", 15, "<کدملي>", "code"),
]
SUMMED = ("days", "amount")


def row(y, h, kind, size=7.0):
    """kind: 'title' (column titles), 'data' (one employee), 'page' or 'report' (sums)."""
    items, right = [], WIDTH
    for title, w, value, column in COLUMNS:
        right -= w
        if kind == "title":
            items.append(text(right, y, w, h, title, size, True, align="center", fill="#e6e6e6", wrap=True, **CELL))
        elif kind == "data":
            more = dict(CELL, align={"text": "right", "code": "center", "days": "center"}.get(column, "left"))
            if column == "amount":
                more["format"] = AMOUNT
            elif column == "text":
                more["wrap"] = True  # two lines rather than cut
            else:
                more["singleLine"] = True  # a code, a date, a count: smaller rather than cut
            items.append(text(right, y, w, h, "[" + value + "]", size, False, **more))
        elif column in SUMMED:
            more = dict(CELL, align="center" if column == "days" else "left", fill="#f2f2f2")
            if column == "amount":
                more["format"] = AMOUNT
            items.append(text(right, y, w, h, "[SUM(" + value + ", '" + kind + "')]", size, True, **more))
    return items


def sums_label(y, h, label):
    covered = 0
    for _, w, _, column in COLUMNS:
        if column in SUMMED:
            break
        covered += w
    return text(WIDTH - covered, y, covered, h, label, 8, True, align="center", fill="#f2f2f2", **CELL)


def header_line(x, y, w, label, value):
    return text(x, y, w, 6, label + " : [<" + HEADER + "." + value + ">]", 9, True, valign="center")


def summary_lines(y):
    """The premium and the head count under the grand totals, in a small table at the right."""
    lines = [("بيمه سهم کارفرما", "[<%s.DSK_TBIM20>]" % HEADER, AMOUNT),
             ("کل حق بيمه", "[" + PREMIUM + "]", AMOUNT),
             ("3% بيمه", "[<%s.DSK_BIC>]" % HEADER, AMOUNT),
             ("تعداد مرد", "[SUM(<تعداد مرد>)]", ""),
             ("تعداد زن", "[SUM(<تعداد زن>)]", "")]
    items = []
    for i, (label, value, fmt) in enumerate(lines):
        top = y + i * 6
        items.append(text(WIDTH - 40, top, 40, 6, label, 8, True, fill="#f2f2f2", **CELL))
        more = dict(CELL, align="left")
        if fmt:
            more["format"] = fmt
        items.append(text(WIDTH - 75, top, 35, 6, value, 8, True, **more))
    return items, len(lines) * 6


def bime_from_dbf():
    header = [
        text(60, 0, WIDTH - 120, 8,
             "ليست بيمه ماه [<%s.DSK_MM>] سال [<%s.DSK_YY>] کارگاه [<%s.name>]" % (HEADER, HEADER, HEADER), 13,
             True, align="center", valign="center", name="title", singleLine=True),
        text(0, 1, 55, 6, "صفحه : [Page#] از [TotalPages#]", 8, False, align="left", valign="center"),
        header_line(WIDTH - 70, 10, 70, "شماره کارگاه", "DSK_ID"),
        header_line(WIDTH - 170, 10, 100, "نام کارگاه", "name"),
        header_line(0, 10, WIDTH - 170, "کارفرما", "farm"),
        header_line(0, 16, WIDTH, "آدرس", "addres"),
        *row(24, 12, "title", 6.5),
    ]
    footer = [sums_label(0, 6, "جمع صفحه"), *row(0, 6, "page", 6.0)]
    lines, height = summary_lines(9)
    summary = [sums_label(0, 7, "جمع کل"), *row(0, 7, "report", 6.0), *lines]
    return {"format": "payroll-report", "version": 1, "name": "bime_from_dbf",
            "page": {"size": "A3", "orientation": "landscape",
                     "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
            "datasets": ["frxDBDataset1", HEADER],
            "bands": [
                {"type": "pageHeader", "height": 36, "items": header},
                {"type": "masterData", "dataset": "frxDBDataset1", "height": ROW, "items": row(0, ROW, "data")},
                {"type": "reportSummary", "height": 9 + height, "items": summary},
                {"type": "pageFooter", "height": 7, "items": footer},
            ]}


if __name__ == "__main__":
    save("bime_from_dbf", bime_from_dbf())
