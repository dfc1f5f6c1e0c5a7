#!/usr/bin/python3
"""Writes the installed payroll templates paylist1.rtpl (the payroll list) and
fish.rtpl (the payslips), in the format of make_templates.py.

Run once when the shipped layout changes; offices then change their copies in
the designer. Items are placed from the right, as the pages read.
"""
from make_templates import save, text

CELL = {"frame": {"sides": "ltrb", "width": 0.2}, "padding": 0.8, "valign": "center"}
OTHER_EARNINGS = "<حق جذب> + <حق تعطيل کاري> + <حق نوبتکاري> + <حق شبکاري> + <پاداش> + <بن کارگري> + " \
                 "<حق ماموريت> + <ساير اضافات> + <حق مسئوليت>"
OTHER_DEDUCTIONS = "<مساعده> + <وام> + <بيمه تکميلي> + <کسور متفرقه> + <سپرده صندوق>"


def page(name, size, margins, bands):
    return {"format": "payroll-report", "version": 1, "name": name,
            "page": {"size": size, "orientation": "landscape", "margins": margins},
            "datasets": ["frxDBDataset1"], "bands": bands}


# --- payroll list: A4 landscape, one line per employee ----------------------
LIST_WIDTH = 277.0
# From the right: title, width, value (an expression), number or not.
LIST_COLUMNS = [
    ("رديف", 9, "Line#", False),
    ("شماره پرسنلي", 16, "<شماره پرسنلي>", False),
    ("نام و نام خانوادگي", 44, "<نام> + ' ' + <نام خانوادگي>", False),
    ("کارکرد", 10, "<کارکرد>", False),
    ("حق ثابت", 18, "<حق ثابت>", True),
    ("حق مسکن", 15, "<حق مسکن>", True),
    ("خواروبار", 15, "<حق خواروبار>", True),
    ("حق اولاد", 15, "<حق اولاد>", True),
    ("اضافه کار", 16, "<حق اضافه کار>", True),
    ("ساير مزايا", 16, OTHER_EARNINGS, True),
    ("جمع درآمد", 19, "<جمع درآمد>", True),
    ("بيمه کارگر", 16, "<بيمه کارگر>", True),
    ("ماليات", 15, "<ماليات>", True),
    ("ساير کسور", 16, OTHER_DEDUCTIONS, True),
    ("جمع کسور", 18, "<جمع کسور>", True),
    ("خالص پرداختي", 19, "<مبلغ خالص>", True),
]


def list_row(y, h, kind, size=7.5):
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
            items.append(text(right, y, w, h, "[" + value + "]", size, False, **more))
        elif number:
            items.append(text(right, y, w, h, "[SUM(" + value + ", '" + kind + "')]", size, True, align="left",
                              format=",0", fill="#f2f2f2", **CELL))
    return items


def sums_label(y, h, label):
    covered = sum(w for _, w, _, number in LIST_COLUMNS if not number)
    return text(LIST_WIDTH - covered, y, covered, h, label, 8, True, align="center", fill="#f2f2f2", **CELL)


def paylist1():
    header = [text(0, 0, LIST_WIDTH, 8, "ليست حقوق [ماه] [سال]", 13, True, align="center", valign="center"),
              text(0, 1, 60, 6, "صفحه : [Page#] از [TotalPages#]", 8, False, align="left", valign="center"),
              *list_row(10, 9, "title")]
    footer = [sums_label(0, 6, "جمع صفحه"), *list_row(0, 6, "page")]
    summary = [sums_label(0, 7, "جمع کل"), *list_row(0, 7, "report")]
    return page("paylist1", "A4", {"left": 10, "top": 10, "right": 10, "bottom": 10}, [
        {"type": "pageHeader", "height": 19, "items": header},
        {"type": "masterData", "dataset": "frxDBDataset1", "height": 6, "items": list_row(0, 6, "data")},
        {"type": "reportSummary", "height": 8, "items": summary},
        {"type": "pageFooter", "height": 7, "items": footer},
    ])


# --- payslip: A5 landscape, one page per personnel number -------------------
FISH_WIDTH = 190.0
HALF = FISH_WIDTH / 2
LINE = 5.2
EARNINGS = [("حق ثابت", "<حق ثابت>"), ("حق مسکن", "<حق مسکن>"),
            ("اضافه کار ([ساعات اضافه کاري] ساعت)", "<حق اضافه کار>"), ("نوبتکاري", "<حق نوبتکاري>"),
            ("شبکاري", "<حق شبکاري>"), ("حق ماموريت", "<حق ماموريت>"), ("بن کارگري", "<بن کارگري>"),
            ("حق اولاد", "<حق اولاد>"), ("حق جذب", "<حق جذب>"), ("حق مسئوليت", "<حق مسئوليت>"),
            ("پاداش", "<پاداش>")]
DEDUCTIONS = [("بيمه کارگر", "<بيمه کارگر>"), ("ماليات", "<ماليات>"), ("مساعده", "<مساعده>"), ("وام", "<وام>"),
              ("بيمه تکميلي", "<بيمه تکميلي>"), ("سپرده صندوق", "<سپرده صندوق>"),
              ("کسور متفرقه", "<کسور متفرقه>")]
BOX = {"frame": {"sides": "ltrb", "width": 0.2}, "padding": 1.5, "valign": "center"}


def column(x, title, lines, total_label, total_value, rows):
    """One column of the slip at x (its left edge), HALF wide: title, lines, total."""
    items = [text(x, 0, HALF, 6, title, 9, True, align="center", fill="#e6e6e6", **BOX)]
    label_w, amount_w = HALF * 0.6, HALF * 0.4
    for i in range(rows):
        y = 6 + i * LINE
        label, value = lines[i] if i < len(lines) else ("", None)
        items.append(text(x + amount_w, y, label_w, LINE, label, 8.5, False, **BOX))
        items.append(text(x, y, amount_w, LINE, "[" + value + "]" if value else "", 8.5, False, align="left",
                          format=",0", **BOX))
    y = 6 + rows * LINE
    items.append(text(x + amount_w, y, label_w, 6, total_label, 9, True, fill="#f2f2f2", **BOX))
    items.append(text(x, y, amount_w, 6, "[" + total_value + "]", 9, True, align="left", format=",0",
                      fill="#f2f2f2", **BOX))
    return items


def fish():
    rows = max(len(EARNINGS), len(DEDUCTIONS))
    header = [
        text(0, 0, FISH_WIDTH, 8, "فيش حقوقي [ماه] [سال]", 13, True, align="center", valign="center"),
        text(100, 10, 90, 6, "نام و نام خانوادگي : [نام] [نام خانوادگي]", 9, True),
        text(50, 10, 50, 6, "شماره پرسنلي : [شماره پرسنلي]", 9, True),
        text(0, 10, 50, 6, "کارکرد : [کارکرد] روز", 9, True, align="left"),
        text(100, 16, 90, 6, "شغل : [شغل]", 9, False),
        text(50, 16, 50, 6, "مرخصي : [مرخصي]", 9, False),
        text(0, 16, 50, 6, "مانده مرخصي : [مانده مرخصي]", 9, False, align="left"),
    ]
    body = column(HALF, "مزايا", EARNINGS, "جمع درآمد", "<جمع درآمد>", rows)
    body += column(0, "کسور", DEDUCTIONS, "جمع کسور", "<جمع کسور>", rows)
    y = 6 + rows * LINE + 9
    body += [
        text(HALF, y, HALF, 7, "خالص پرداختي : [مبلغ خالص] ريال", 10, True, valign="center", format=",0",
             frame={"sides": "ltrb", "width": 0.4}, padding=1.5),
        text(0, y + 9, FISH_WIDTH, 6, "به حروف : [WORDS(<مبلغ خالص>)] ريال", 9, True),
    ]
    return page("fish", "A5", {"left": 10, "top": 8, "right": 10, "bottom": 8}, [
        {"type": "groupHeader", "condition": "<شماره پرسنلي>", "startNewPage": True, "height": 24,
         "items": header},
        {"type": "masterData", "dataset": "frxDBDataset1", "height": y + 16, "items": body},
    ])


if __name__ == "__main__":
    save("paylist1", paylist1())
    save("fish", fish())
