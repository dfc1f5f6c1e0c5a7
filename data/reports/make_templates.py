#!/usr/bin/python3
"""Writes the installed report templates bank.rtpl and bime_letter.rtpl.

Run once when the shipped layout changes; offices then change their copies in
the designer. Units are millimetres (docs/report-templates.md). Items are
placed from the right, as the pages read.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
WIDTH = 190.0  # A4 portrait less 10 mm margins


def text(x, y, w, h, value, size=9.0, bold=False, **more):
    item = {"type": "text", "x": round(x, 2), "y": round(y, 2), "width": w, "height": h, "text": value,
            "font": {"family": "Tahoma", "size": size}}
    if bold:
        item["font"]["bold"] = True
    item.update(more)
    return item


def template(name, bands):
    return {"format": "payroll-report", "version": 1, "name": name,
            "page": {"size": "A4", "orientation": "portrait",
                     "margins": {"left": 10, "top": 10, "right": 10, "bottom": 10}},
            "datasets": ["frxDBDataset1"], "bands": bands}


def save(name, data):
    with open(os.path.join(HERE, name + ".rtpl"), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


# --- bank list -------------------------------------------------------------
# Columns from the right: title, width, field placeholder, alignment. Sized for
# 30-letter names (two lines), 26-character accounts and 13-digit amounts.
COLUMNS = [
    ("رديف", 10, "[Line#]", "center"),
    ("شماره پرسنلي", 19, "[شماره پرسنلي]", "center"),
    ("نام خانوادگي", 32, "[نام خانوادگي]", "right"),
    ("نام ", 30, "[نام]", "right"),
    ("شماره حساب", 42, "[حساب]", "center"),
    ("شماره  کارت", 29, "[شماره کارت]", "center"),
    ("مبلغ", 28, "[مبلغ]", "center"),
]
assert sum(c[1] for c in COLUMNS) == WIDTH
CELL = {"frame": {"sides": "ltrb", "width": 0.2}, "padding": 1, "valign": "center"}
ROW = 7.5
AMOUNT_W = COLUMNS[-1][1]


def columns(y, h, titles):
    items, right = [], WIDTH
    for title, w, field, align in COLUMNS:
        right -= w
        if titles:
            items.append(text(right, y, w, h, title, 8.5, True, align="center", fill="#e6e6e6", wrap=True, **CELL))
        else:
            more = dict(CELL, align=align)
            if field == "[مبلغ]":
                more["format"] = ",0"
            size = 8.5
            if align == "right":
                more["wrap"] = True  # a name: two lines rather than cut
                size = 7.5
            else:
                more["singleLine"] = True  # a number or a code: smaller rather than cut
            items.append(text(right, y, w, h, field, size, False, **more))
    return items


def bank():
    amount_x = 0.0
    header = [text(90, 0, 100, 6, "[نام کارگاه]", 10, True, name="company", valign="center"),
              text(0, 0, 90, 6, "[نام کارفرما]", 9, False, align="left", valign="center"),
              text(0, 7, WIDTH, 8, "ليست خالص پرداختي ", 13, True, align="center", valign="center"),
              *columns(17, 8, True)]
    footer = [text(120, 1, 70, 6, "صفحه : [Page#] از [TotalPages#]", 9, True, valign="center"),
              text(AMOUNT_W, 1, 60, 6, "جمع صفحه : ", 9, True, valign="center"),
              text(amount_x, 1, AMOUNT_W, 6, "[SUM(<مبلغ>)]", 9, True, align="center", valign="center", format=",0",
                   frame={"sides": "ltrb", "width": 0.2})]
    summary = [text(AMOUNT_W, 1, 60, 7, " جمع کل :  ", 10, True, valign="center"),
               text(amount_x, 1, AMOUNT_W, 7, "[SUM(<مبلغ>)]", 9, True, align="center", valign="center", format=",0",
                    frame={"sides": "ltrb", "width": 0.4})]
    return template("bank", [
        {"type": "pageHeader", "height": 25, "items": header},
        {"type": "masterData", "dataset": "frxDBDataset1", "height": ROW, "items": columns(0, ROW, False)},
        {"type": "reportSummary", "height": 10, "items": summary},
        {"type": "pageFooter", "height": 9, "items": footer},
    ])


# --- insurance cover letter ------------------------------------------------
LABEL = 8.25  # 11 pixels at 96 dpi
FIELD = 9.75  # 13 pixels
DOTTED = "dotted"


def label(x, y, w, value, size=LABEL, **more):
    return text(x, y, w, 6, value, size, True, **more)


def field(x, y, w, value, size=FIELD, align="center", **more):
    # A name, a code or a count: one line, smaller rather than cut.
    return text(x, y, w, 6, value, size, True, align=align, underline=DOTTED, singleLine=True, **more)


def amount(x, y, w, value):
    return text(x, y, w, 6, value, FIELD, True, align="left", format="%2.0n", padding=2)


def row(y, parts):
    """Items side by side from the right edge: (width, maker)."""
    items, right = [], WIDTH
    for w, make in parts:
        right -= w
        items.append(make(right, y, w))
    return items


PARAGRAPH_1 = ("خواهشمند است دستور فرماييد ليست پيوست را بررسي و ثبت نمايند و رسيد آن را براي اين کارگاه "
               "صادر کنند. کارفرما گواهي مي کند که اطلاعات اين ليست درست و کامل است و پاسخگويي به هر مغايرتي "
               "را که در آن ديده شود بر طبق قانون تامين اجتماعي بر عهده مي گيرد.")
PARAGRAPH_2 = ("1- هر کس به استناد و گواهي هاي خلاف واقع براي خود يا ديگري از مزاياي قانون تامين اجتماعي "
               "بهره ببرد يا چنين بهره اي را ممکن سازد، افزون بر بازگرداندن آنچه به ناروا گرفته شده، به کيفري "
               "که قانون براي اين کار معين کرده است محکوم مي شود.")
PARAGRAPH_3 = ("2- طبق تبصره (2) ماده واحده، کارفرماي کارگاه کوچکي که نام کساني را که در کارگاه کار نمي کنند "
               "در ليست بيمه بياورد، افزون بر پرداخت هزينه هايي که سازمان براي آنان کرده است، به جزاي نقدي "
               "محکوم مي شود و ليست او پذيرفته نمي شود.")


def letter():
    items = []
    items += row(21.5, [(18, lambda x, y, w: label(x, y, w, "شعبه : ")),
                        (56, lambda x, y, w: field(x, y, w, "[نام شعبه]", align="right"))])
    items += row(32.2, [(40, lambda x, y, w: label(x, y, w, "با سلام", FIELD))])
    items += row(42.8, [(16, lambda x, y, w: label(x, y, w, "به پيوست ")),
                        (10, lambda x, y, w: field(x, y, w, "1")),
                        (92, lambda x, y, w: label(x, y, w, "حلقه ديسک / CD حاوي ريز اطلاعات کارکنان شرکت پيمانکار")),
                        (72, lambda x, y, w: field(x, y, w, "[نام کارگاه]", LABEL, align="right"))])
    items += row(53.5, [(26, lambda x, y, w: label(x, y, w, "به شماره کارگاه")),
                        (30, lambda x, y, w: field(x, y, w, "[کد کارگاه]")),
                        (20, lambda x, y, w: label(x, y, w, "مربوط به ماه")),
                        (24, lambda x, y, w: field(x, y, w, "[ماه]")),
                        (8, lambda x, y, w: label(x, y, w, "سال")),
                        (14, lambda x, y, w: field(x, y, w, "[سال]")),
                        (14, lambda x, y, w: label(x, y, w, "به تعداد")),
                        (16, lambda x, y, w: field(x, y, w, "[تعداد مرد]")),
                        (8, lambda x, y, w: label(x, y, w, "نفر"))])
    items += row(64.1, [(12, lambda x, y, w: label(x, y, w, "مرد و")),
                        (16, lambda x, y, w: field(x, y, w, "[تعداد زن]")),
                        (120, lambda x, y, w: label(x, y, w,
                                                    "نفر زن با جميع حقوق و دستمزد و مزاياي مشمول کسر حق بيمه "))])
    items += row(74.0, [(46, lambda x, y, w: amount(x, y, w, "[جمع مشمول]")),
                        (30, lambda x, y, w: label(x, y, w, "ريال به"))])
    items += row(83.1, [(60, lambda x, y, w: label(x, y, w, "شرح زير ارسال مي گردد"))])
    for y, title, value in [(96.0, " 2- حق بيمه سهم کارفرما", "[بيمه سهم کارفرما]"),
                            (108.9, "3- حق بيمه سهم کارکنان", "[بيمه سهم کارگر]"),
                            (121.7, "بيمه بيکاري", "[بيمه بيکاري]"),
                            (130.2, "جمع کل حق بيمه با بيمه بيکاري",
                             "[<بيمه سهم کارگر> + <بيمه سهم کارفرما> + <بيمه بيکاري>]")]:
        items += row(y, [(52, lambda x, y, w, t=title: label(x, y, w, t)),
                         (46, lambda x, y, w, v=value: amount(x, y, w, v)),
                         (14, lambda x, y, w: label(x, y, w, "ريال"))])
    items.append({"type": "line", "x": WIDTH - 149, "y": 129.0, "width": 149, "height": 0, "pen": {"width": 0.3}})
    items.append(text(WIDTH - 159, 141.8, 159, 24, PARAGRAPH_1, LABEL, True, align="justify", wrap=True,
                      lineGap=3.97))
    items.append(text(0, 167.9, 95, 6, "مهر و امضاء کارفرما", FIELD, True, align="center"))
    items.append(text(90, 181.6, 100, 7, "ماده 97 قانون تامين اجتماعي", 11.25, True))
    items.append(text(0, 189.9, WIDTH, 30, PARAGRAPH_2, LABEL, True, align="justify", wrap=True, lineGap=3.97))
    items.append(text(0, 222.3, WIDTH, 30, PARAGRAPH_3, LABEL, True, align="justify", wrap=True, lineGap=3.97))
    return template("bime_letter", [
        # The letter's band starts 5 mm below the top margin.
        {"type": "reportTitle", "height": 5, "items": []},
        {"type": "masterData", "dataset": "frxDBDataset1", "height": 272, "items": items},
    ])


if __name__ == "__main__":
    save("bank", bank())
    save("bime_letter", letter())
