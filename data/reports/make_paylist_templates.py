#!/usr/bin/python3
"""Writes the installed payroll templates paylist1.rtpl (the payroll list) and
fish.rtpl (the payslips), in the format of make_templates.py. Sized for
13-digit amounts and totals and two 30-letter names.

Run once when the shipped layout changes; offices then change their copies in
the designer. Items are placed from the right, as the pages read.
"""
from make_templates import save, text

CELL = {"frame": {"sides": "ltrb", "width": 0.2}, "padding": 0.8, "valign": "center"}
# The "other" columns and lines come with the dataset (PayList::listEarnings and
# its siblings): the workbook's total less the lines printed, in whole rials,
# so that a row's columns and a slip's lines add up to the printed total.


def page(name, size, margins, bands):
    return {"format": "payroll-report", "version": 1, "name": name,
            "page": {"size": size, "orientation": "landscape", "margins": margins},
            "datasets": ["frxDBDataset1"], "bands": bands}


# --- payroll list: A3 landscape, one line per employee ----------------------
# A4 cannot hold twelve columns of 13-digit amounts at a readable size.
LIST_WIDTH = 400.0
AMOUNT = 25
# From the right: title, width, value (an expression), number or not.
LIST_COLUMNS = [
    ("رديف", 10, "Line#", False),
    ("شماره پرسنلي", 18, "<شماره پرسنلي>", False),
    ("نام و نام خانوادگي", 54, "<نام> + ' ' + <نام خانوادگي>", False),
    ("کارکرد", 12, "<کارکرد>", False),
    ("حق ثابت", AMOUNT, "<حق ثابت>", True),
    ("حق مسکن", AMOUNT, "<حق مسکن>", True),
    ("خواروبار", AMOUNT, "<حق خواروبار>", True),
    ("حق اولاد", AMOUNT, "<حق اولاد>", True),
    ("اضافه کار", AMOUNT, "<حق اضافه کار>", True),
    ("ساير مزايا", AMOUNT, "<ساير مزايا>", True),
    ("جمع درآمد", AMOUNT, "<جمع درآمد>", True),
    ("بيمه کارگر", AMOUNT, "<بيمه کارگر>", True),
    ("ماليات", AMOUNT, "<ماليات>", True),
    ("ساير کسور", AMOUNT, "<ساير کسور>", True),
    ("جمع کسور", AMOUNT, "<جمع کسور>", True),
    ("خالص پرداختي", AMOUNT, "<مبلغ خالص>", True),
]
assert sum(c[1] for c in LIST_COLUMNS) <= LIST_WIDTH


def list_row(y, h, kind, size=8):
    """kind: 'title' (column titles), 'data' (one employee), 'page' or 'report' (sums)."""
    items, right = [], LIST_WIDTH
    for title, w, value, number in LIST_COLUMNS:
        right -= w
        if kind == "title":
            items.append(text(right, y, w, h, title, size, True, align="center", fill="#e6e6e6", wrap=True, **CELL))
        elif kind == "data":
            more = dict(CELL, align="center" if not number else "left")
            if number:
                more["format"] = ",0"
            elif value.startswith("<نام>"):
                more.update(align="right", wrap=True)
            else:
                more["singleLine"] = True
            items.append(text(right, y, w, h, "[" + value + "]", size, False, **more))
        elif number:
            items.append(text(right, y, w, h, "[SUM(" + value + ", '" + kind + "')]", size, True, align="left",
                              format=",0", fill="#f2f2f2", **CELL))
    return items


def sums_label(y, h, label):
    covered = sum(w for _, w, _, number in LIST_COLUMNS if not number)
    return text(LIST_WIDTH - covered, y, covered, h, label, 8, True, align="center", fill="#f2f2f2", **CELL)


def paylist1():
    header = [text(100, 0, 200, 8, "ليست حقوق [ماه] [سال]", 13, True, align="center", valign="center"),
              text(LIST_WIDTH - 100, 0, 100, 5, "کارگاه : [نام کارگاه]", 9, True, valign="center"),
              text(LIST_WIDTH - 100, 5, 100, 5, "کارفرما : [نام کارفرما]", 8, False, valign="center"),
              text(0, 1, 60, 6, "صفحه : [Page#] از [TotalPages#]", 8, False, align="left", valign="center"),
              *list_row(11, 9, "title")]
    footer = [sums_label(0, 7, "جمع صفحه"), *list_row(0, 7, "page")]
    summary = [sums_label(0, 7, "جمع کل"), *list_row(0, 7, "report")]
    return page("paylist1", "A3", {"left": 10, "top": 10, "right": 10, "bottom": 10}, [
        {"type": "pageHeader", "height": 20, "items": header},
        {"type": "masterData", "dataset": "frxDBDataset1", "height": 8, "items": list_row(0, 8, "data")},
        {"type": "reportSummary", "height": 7, "items": summary},
        {"type": "pageFooter", "height": 7, "items": footer},
    ])


# --- payslip: A5 landscape, one page per workbook row -----------------------
FISH_WIDTH = 190.0
HALF = FISH_WIDTH / 2
LINE = 4.4
EARNINGS = [("حق ثابت", "<حق ثابت>"), ("حق مسکن", "<حق مسکن>"), ("حق خواروبار", "<حق خواروبار>"),
            ("حق اولاد", "<حق اولاد>"), ("اضافه کار ([ساعات اضافه کاري] ساعت)", "<حق اضافه کار>"),
            ("تعطيل کاري", "<حق تعطيل کاري>"), ("نوبتکاري", "<حق نوبتکاري>"), ("شبکاري", "<حق شبکاري>"),
            ("حق ماموريت", "<حق ماموريت>"), ("بن کارگري", "<بن کارگري>"), ("حق جذب", "<حق جذب>"),
            ("حق مسئوليت", "<حق مسئوليت>"), ("پاداش", "<پاداش>"), ("ساير اضافات", "<ساير اضافات>"),
            ("ساير", "<ساير درآمدها>")]
DEDUCTIONS = [("بيمه کارگر", "<بيمه کارگر>"), ("ماليات", "<ماليات>"), ("مساعده", "<مساعده>"), ("وام", "<وام>"),
              ("بيمه تکميلي", "<بيمه تکميلي>"), ("کسور متفرقه", "<کسور متفرقه>"), ("سپرده صندوق", "<سپرده صندوق>"),
              ("ساير", "<ساير کسورات>")]
BOX = {"frame": {"sides": "ltrb", "width": 0.2}, "padding": 1.2, "valign": "center"}


def column(x, title, lines, total_label, total_value, rows):
    """One column of the slip at x (its left edge), HALF wide: title, lines, total."""
    items = [text(x, 0, HALF, 5.5, title, 8.5, True, align="center", fill="#e6e6e6", **BOX)]
    label_w, amount_w = HALF * 0.58, HALF * 0.42
    for i in range(rows):
        y = 5.5 + i * LINE
        label, value = lines[i] if i < len(lines) else ("", None)
        items.append(text(x + amount_w, y, label_w, LINE, label, 8, False, **BOX))
        items.append(text(x, y, amount_w, LINE, "[" + value + "]" if value else "", 8, False, align="left",
                          format=",0", **BOX))
    y = 5.5 + rows * LINE
    items.append(text(x + amount_w, y, label_w, 5.5, total_label, 8.5, True, fill="#f2f2f2", **BOX))
    items.append(text(x, y, amount_w, 5.5, "[" + total_value + "]", 8.5, True, align="left", format=",0",
                      fill="#f2f2f2", **BOX))
    return items


def fish():
    rows = max(len(EARNINGS), len(DEDUCTIONS))
    header = [
        text(40, 0, 110, 7, "فيش حقوقي [ماه] [سال]", 12, True, align="center", valign="center"),
        text(0, 0, 40, 7, "رديف [Line#]", 8, False, align="left", valign="center", singleLine=True),
        text(70, 7, 120, 5, "کارگاه : [نام کارگاه]", 8, True, valign="center"),
        text(0, 7, 70, 5, "کارفرما : [نام کارفرما]", 8, False, align="left", valign="center"),
        text(60, 12, 130, 5, "نام و نام خانوادگي : [نام] [نام خانوادگي]", 8.5, True, valign="center",
             singleLine=True),
        text(0, 12, 60, 5, "شماره پرسنلي : [شماره پرسنلي]", 8.5, True, align="left", valign="center",
             singleLine=True),
        text(95, 17, 95, 5, "شغل : [شغل]", 8, False, valign="center"),
        text(62, 17, 33, 5, "کارکرد : [کارکرد] روز", 8, False, valign="center", singleLine=True),
        text(32, 17, 30, 5, "مرخصي : [مرخصي]", 8, False, valign="center", singleLine=True),
        text(0, 17, 32, 5, "مانده : [مانده مرخصي]", 8, False, align="left", valign="center", singleLine=True),
    ]
    body = column(HALF, "مزايا", EARNINGS, "جمع درآمد", "<جمع درآمد>", rows)
    body += column(0, "کسور", DEDUCTIONS, "جمع کسور", "<جمع کسور>", rows)
    y = 5.5 + rows * LINE + 5.5 + 2
    body += [
        text(HALF, y, HALF, 6.5, "خالص پرداختي : [مبلغ خالص] ريال", 9.5, True, valign="center", format=",0",
             frame={"sides": "ltrb", "width": 0.4}, padding=1.5),
        text(0, y + 7, FISH_WIDTH, 8, "به حروف : [WORDS(<مبلغ خالص>)] ريال", 8, True, wrap=True),
    ]
    # One payslip per workbook row, whatever its personnel number holds.
    return page("fish", "A5", {"left": 10, "top": 8, "right": 10, "bottom": 8}, [
        {"type": "groupHeader", "condition": "Line#", "startNewPage": True, "height": 23, "items": header},
        {"type": "masterData", "dataset": "frxDBDataset1", "height": y + 15, "items": body},
    ])


if __name__ == "__main__":
    save("paylist1", paylist1())
    save("fish", fish())
