#!/usr/bin/python3
"""Writes payroll.xlsx beside this script: the sample payroll of the sample
workshop (code 1 in payroll.db), one sheet, right to left. Row 1 holds the
title, row 2 the workshop, row 3 the column captions, rows 4 to 23 twenty
employees and row 24 the totals. The insurance-number column (C) is empty in
the totals row, so smart end detection stops above it.

The column letters below are the mapping rows of workshop 1 in payroll.sql;
change both together. Every amount is in rials and follows from the others:
monthly wage = daily wage x days, insurable pay = monthly wage + insurable
benefits, employee share 7%, employer share 20%, unemployment 3% of the
insurable pay, net pay = total earnings - total deductions.
"""
import os

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.utils import get_column_letter

YEAR, MONTH, MONTH_DAYS = 1403, 6, 31          # Shahrivar 1403
CHILD = 7166184                                 # child allowance per child
HOUSING, GROCERY, MARRIAGE = 9000000, 14000000, 5000000
SENIORITY_PER_YEAR = 70000                      # seniority base per day and year
TAX_FREE = 120000000                            # monthly tax exemption

# (field, caption, kind): kind "t" text, "n" whole number, "d" date text
COLUMNS = [
    (None, "رديف", "n"),
    ("EMP_NO", "شماره پرسنلي", "n"),
    ("DSW_ID1", "شماره بيمه", "t"),
    ("DSW_FNAME", "نام", "t"),
    ("DSW_LNAME", "نام خانوادگي", "t"),
    ("DSW_DNAME", "نام پدر", "t"),
    ("DSW_IDNO", "شماره شناسنامه", "t"),
    ("PER_NATCOD", "کد ملي", "t"),
    ("DSW_IDPLC", "محل صدور", "t"),
    ("DSW_IDATE", "تاريخ صدور", "d"),
    ("DSW_BDATE", "تاريخ تولد", "d"),
    ("DSW_SEX", "جنسيت", "t"),
    ("DSW_NAT", "مليت", "t"),
    ("DSW_OCP", "شغل", "t"),
    ("DSW_JOB", "کد شغل", "t"),
    ("DSW_SDATE", "تاريخ شروع بکار", "d"),
    ("DSW_EDATE", "تاريخ ترک کار", "d"),
    ("DSW_DD", "کارکرد (روز)", "n"),
    ("DSW_ROOZ", "دستمزد روزانه", "n"),
    ("DSW_MAH", "دستمزد ماهانه", "n"),
    ("DSW_PRATE", "نرخ پورسانتاژ", "n"),
    ("DSW_INC", "پايه سنوات روزانه", "n"),          # V
    ("DSW_SPOUSE", "حق تاهل", "n"),                 # W
    ("MASKAN", "حق مسکن", "n"),
    ("KHAROBAR", "حق خواروبار", "n"),
    ("OLAD", "حق اولاد", "n"),
    ("BON", "بن کارگري", "n"),
    ("SABET", "حق ثابت", "n"),
    ("JAZB", "حق جذب", "n"),
    ("MASOLIAT", "حق مسئوليت", "n"),
    ("EZAFESAAT", "ساعات اضافه کاري", "n"),
    ("EZAFEKARY", "حق اضافه کار", "n"),
    ("TATILKARY", "حق تعطيل کاري", "n"),
    ("NOBATKAR", "حق نوبتکاري", "n"),
    ("SHABKARY", "حق شبکاري", "n"),
    ("MAMORIAT", "حق ماموريت", "n"),
    ("PADASH", "پاداش", "n"),
    ("SAYERPAY", "ساير اضافات", "n"),
    ("DSW_MAZ", "مزاياي مشمول بيمه", "n"),
    ("DSW_MASH", "جمع دستمزد و مزاياي مشمول", "n"),
    ("DSW_TOTL", "جمع مشمول و غير مشمول", "n"),
    ("JAMEDARAMAD", "جمع درآمد", "n"),
    ("DSW_BIME", "بيمه سهم کارگر 7%", "n"),
    ("DSW_BIME20", "بيمه سهم کارفرما 20%", "n"),
    ("DSW_BIME3", "بيمه بيکاري 3%", "n"),
    ("MALIAT_MASHMOL", "مشمول ماليات", "n"),
    ("MALIAT", "ماليات", "n"),
    ("DSW_KOSO", "کسور قانوني (بيمه و ماليات)", "n"),
    ("MOSAEDE", "مساعده", "n"),
    ("VAM", "قسط وام", "n"),
    ("BIMETAKMILI", "بيمه تکميلي", "n"),
    ("KOSORMORAFARREGE", "کسور متفرقه", "n"),
    ("SEPORDE", "سپرده صندوق", "n"),
    ("JAMEKOSOr", "جمع کسور", "n"),
    ("NET_AMT", "خالص پرداختي", "n"),
    ("BANK_ACC", "شماره حساب", "t"),
    ("BANK_KART", "شماره کارت", "t"),
    ("NORAKHASI", "مرخصي استفاده شده (روز)", "n"),
    ("MANDE_MORAKHASI", "مانده مرخصي (روز)", "n"),
]
LETTER = {field: get_column_letter(i + 1) for i, (field, _, _) in enumerate(COLUMNS) if field}
assert LETTER["DSW_ID1"] == "C" and LETTER["DSW_INC"] == "V" and LETTER["DSW_SPOUSE"] == "W"

# first name, last name, father, sex, place of issue, birth date, date of issue,
# occupation, job code, start date, end date, days, daily wage, years of work,
# married, children, extras
MEN, WOMEN = "مرد", "زن"
EMPLOYEES = [
    ("علی", "محمدی", "حسین", MEN, "تهران", "1365/05/09", "1365/06/01", "مدير توليد", "121301", "1392/02/01", "", 31, 6500000, 11, True, 2, {"MASOLIAT": 12000000, "JAZB": 8000000}),
    ("مریم", "احمدی", "رضا", WOMEN, "اصفهان", "1370/11/23", "1370/12/10", "حسابدار", "241101", "1396/07/15", "", 31, 4200000, 7, True, 1, {"BIMETAKMILI": 850000}),
    ("رضا", "کریمی", "محمود", MEN, "تهران", "68/02/14", "1368/03/01", "کارگر ساده", "932901", "1399/01/20", "", 31, 2388728, 4, True, 1, {"EZAFESAAT": 12, "VAM": 3000000}),
    ("زهرا", "حسینی", "علی اکبر", WOMEN, "شیراز", "1372/08/30", "1372/09/15", "منشی", "411101", "1400/03/01", "", 31, 2800000, 3, False, 0, {"MOSAEDE": 5000000}),
    ("محمد", "رضایی", "غلامرضا", MEN, "مشهد", "1360/01/05", "1360/02/20", "سرپرست کارگاه", "312201", "1390/09/01", "", 31, 5200000, 13, True, 3, {"MASOLIAT": 8000000, "EZAFESAAT": 20}),
    ("فاطمه", "موسوی", "سید جواد", WOMEN, "قم", "1375/04/18", "1375/05/02", "کارشناس فروش", "332201", "1401/05/10", "", 31, 3500000, 2, True, 0, {"MAMORIAT": 4000000, "PADASH": 10000000}),
    ("حسین", "جعفری", "عباس", MEN, "تبریز", "1358/10/11", "1358/11/01", "راننده", "832201", "1394/04/01", "", 31, 3100000, 9, True, 2, {"MAMORIAT": 2500000, "EZAFESAAT": 8}),
    ("سارا", "صادقی", "مهدی", WOMEN, "کرج", "1378/06/06", "1378/07/01", "اپراتور کامپیوتر", "413201", "1402/01/15", "", 30, 2600000, 1, False, 0, {"SEPORDE": 1000000}),
    ("مهدی", "نوری", "یدالله", MEN, "همدان", "1369/03/27", "1369/04/10", "تکنسین برق", "311301", "1397/08/01", "", 31, 3800000, 6, True, 1, {"NOBATKAR": True, "EZAFESAAT": 10}),
    ("نرگس", "باقری", "حمید", WOMEN, "تهران", "1380/12/01", "1380/12/20", "کارمند اداری", "419001", "02/05/01", "", 31, 2500000, 1, False, 0, {}),
    ("امیر", "قاسمی", "ناصر", MEN, "رشت", "1367/07/19", "1367/08/05", "انباردار", "432101", "1395/02/01", "", 31, 3000000, 8, True, 2, {"KOSORMORAFARREGE": 200000}),
    ("الهام", "شریفی", "کاظم", WOMEN, "کرمان", "1374/02/09", "1374/03/01", "کارشناس منابع انسانی", "242301", "1399/10/01", "", 31, 3600000, 4, True, 1, {"JAZB": 5000000, "BIMETAKMILI": 850000}),
    ("سعید", "رحیمی", "مرتضی", MEN, "اهواز", "1362/09/03", "1362/10/01", "نگهبان", "516901", "1393/06/01", "", 31, 2388728, 11, True, 3, {"SHABKARY": True}),
    ("لیلا", "ابراهیمی", "جلال", WOMEN, "یزد", "72/03/15", "1372/04/01", "آشپز", "512201", "1398/11/01", "", 31, 2700000, 5, True, 2, {}),
    ("جواد", "کاظمی", "اسماعیل", MEN, "اراک", "1376/05/25", "1376/06/10", "جوشکار", "721201", "1400/06/01", "", 31, 3300000, 3, False, 0, {"EZAFESAAT": 16, "TATILKARY": 2}),
    ("پریسا", "مرادی", "فرهاد", WOMEN, "سنندج", "1379/01/30", "1379/02/15", "کمک حسابدار", "331301", "1403/06/10", "", 22, 2600000, 0, False, 0, {}),
    ("مصطفی", "یوسفی", "قربانعلی", MEN, "زنجان", "1364/11/08", "1364/12/01", "مکانیک", "723101", "1391/03/01", "1403/06/20", 20, 3400000, 12, True, 2, {"MOSAEDE": 3000000}),
    ("مهسا", "عباسی", "بهروز", WOMEN, "قزوین", "1377/09/12", "1377/10/01", "طراح گرافیک", "216601", "1401/09/01", "", 31, 3900000, 2, True, 0, {"SABET": 5000000}),
    ("بهرام", "اکبری", "منصور", MEN, "کرمانشاه", "1371/04/04", "1371/05/01", "کارگر فنی", "931201", "1397/12/01", "", 30, 2900000, 6, True, 1, {"EZAFESAAT": 6, "SEPORDE": 1000000}),
    ("نازنین", "حیدری", "اصغر", WOMEN, "اردبیل", "1381/08/21", "1381/09/10", "کارمند خدمات", "911201", "1402/04/01", "", 31, 2388728, 1, False, 0, {"SAYERPAY": 1500000}),
]


def national_code(n):
    """A ten-digit national code with a correct check digit."""
    digits = [int(c) for c in "%09d" % n]
    s = sum(d * (10 - i) for i, d in enumerate(digits)) % 11
    return "".join(map(str, digits)) + str(s if s < 2 else 11 - s)


def pct(amount, percent):
    return (amount * percent + 50) // 100


def employee_row(i, e):
    (fname, lname, father, sex, place, bdate, idate, job, job_code, sdate, edate,
     days, daily, years, married, children, extra) = e
    r = {}
    r["EMP_NO"] = 1001 + i
    r["DSW_ID1"] = "%08d" % (21004587 + i * 370143)
    r["DSW_FNAME"], r["DSW_LNAME"], r["DSW_DNAME"] = fname, lname, father
    code = national_code(6281450 + i * 4110377)
    # Older certificates carry their own short number; newer ones the national code.
    r["DSW_IDNO"] = str(120 + i * 317) if int(bdate[:4] if len(bdate) == 10 else "13" + bdate[:2]) < 1370 else code
    r["PER_NATCOD"] = code
    r["DSW_IDPLC"], r["DSW_IDATE"], r["DSW_BDATE"] = place, idate, bdate
    r["DSW_SEX"], r["DSW_NAT"], r["DSW_OCP"], r["DSW_JOB"] = sex, "ايراني", job, job_code
    r["DSW_SDATE"], r["DSW_EDATE"] = sdate, edate
    r["DSW_DD"], r["DSW_ROOZ"] = days, daily
    r["DSW_MAH"] = daily * days
    r["DSW_PRATE"] = 0
    r["DSW_INC"] = SENIORITY_PER_YEAR * min(years, 10)
    r["DSW_SPOUSE"] = MARRIAGE if married else 0
    r["MASKAN"] = HOUSING * days // MONTH_DAYS
    r["KHAROBAR"] = GROCERY * days // MONTH_DAYS
    r["OLAD"] = CHILD * children
    r["BON"] = 2000000 if years >= 5 else 0
    hourly = daily * 100 // 733                 # 7.33 working hours a day
    r["EZAFESAAT"] = extra.get("EZAFESAAT", 0)
    r["EZAFEKARY"] = hourly * 14 * r["EZAFESAAT"] // 10
    r["TATILKARY"] = daily * 14 * extra.get("TATILKARY", 0) // 10
    r["NOBATKAR"] = pct(r["DSW_MAH"], 10) if extra.get("NOBATKAR") else 0
    r["SHABKARY"] = hourly * 35 * 8 * days // 100 if extra.get("SHABKARY") else 0
    for k in ("SABET", "JAZB", "MASOLIAT", "MAMORIAT", "PADASH", "SAYERPAY"):
        r[k] = extra.get(k, 0)
    r["DSW_MAZ"] = (r["DSW_INC"] * days + r["DSW_SPOUSE"] + r["MASKAN"] + r["KHAROBAR"] + r["SABET"] + r["JAZB"]
                    + r["MASOLIAT"] + r["EZAFEKARY"] + r["TATILKARY"] + r["NOBATKAR"] + r["SHABKARY"])
    r["DSW_MASH"] = r["DSW_MAH"] + r["DSW_MAZ"]
    r["DSW_TOTL"] = r["DSW_MASH"] + r["OLAD"] + r["BON"] + r["MAMORIAT"] + r["PADASH"] + r["SAYERPAY"]
    r["JAMEDARAMAD"] = r["DSW_TOTL"]
    r["DSW_BIME"] = pct(r["DSW_MASH"], 7)
    r["DSW_BIME20"] = pct(r["DSW_MASH"], 20)
    r["DSW_BIME3"] = pct(r["DSW_MASH"], 3)
    r["MALIAT_MASHMOL"] = max(0, r["DSW_TOTL"] - r["DSW_BIME"] * 2 // 7 - TAX_FREE)
    r["MALIAT"] = pct(r["MALIAT_MASHMOL"], 10)
    r["DSW_KOSO"] = r["DSW_BIME"] + r["MALIAT"]
    for k in ("MOSAEDE", "VAM", "BIMETAKMILI", "KOSORMORAFARREGE", "SEPORDE"):
        r[k] = extra.get(k, 0)
    r["JAMEKOSOr"] = (r["DSW_KOSO"] + r["MOSAEDE"] + r["VAM"] + r["BIMETAKMILI"] + r["KOSORMORAFARREGE"]
                      + r["SEPORDE"])
    r["NET_AMT"] = r["JAMEDARAMAD"] - r["JAMEKOSOr"]
    r["BANK_ACC"] = "0%d" % (2145873012 + i * 1030507)
    r["BANK_KART"] = "603799%010d" % (1234567890 + i * 97531)
    r["NORAKHASI"] = [0, 1, 2, 0, 1, 3][i % 6] if days == MONTH_DAYS else 0
    r["MANDE_MORAKHASI"] = 26 - [4, 7, 12, 2, 9][i % 5]
    return r


def main():
    wb = Workbook()
    ws = wb.active
    ws.title = "ليست حقوق"
    ws.sheet_view.rightToLeft = True
    last = get_column_letter(len(COLUMNS))
    font = Font(name="Tahoma", size=10)
    bold = Font(name="Tahoma", size=10, bold=True)
    thin = Side(style="thin", color="999999")
    box = Border(left=thin, right=thin, top=thin, bottom=thin)

    ws["A1"] = "ليست حقوق و دستمزد شهريور ماه %d" % YEAR
    ws["A1"].font = Font(name="Tahoma", size=14, bold=True)
    ws.merge_cells("A1:%s1" % last)
    ws["A2"] = "کارگاه نمونه - کد کارگاه 1001234567 - شرکت نمونه سازان پارس"
    ws["A2"].font = bold
    ws.merge_cells("A2:%s2" % last)
    for cell in (ws["A1"], ws["A2"]):
        cell.alignment = Alignment(horizontal="center")

    for c, (_, caption, _) in enumerate(COLUMNS, start=1):
        cell = ws.cell(row=3, column=c, value=caption)
        cell.font = bold
        cell.fill = PatternFill("solid", fgColor="DDEBF7")
        cell.alignment = Alignment(horizontal="center", vertical="center", wrap_text=True)
        cell.border = box
        ws.column_dimensions[get_column_letter(c)].width = 14
    ws.row_dimensions[3].height = 36

    rows = [employee_row(i, e) for i, e in enumerate(EMPLOYEES)]
    for i, r in enumerate(rows):
        r[None] = i + 1
        for c, (field, _, kind) in enumerate(COLUMNS, start=1):
            cell = ws.cell(row=4 + i, column=c, value=r[field])
            cell.font = font
            cell.border = box
            if kind == "n":
                cell.number_format = "#,##0"
            else:
                cell.number_format = "@"
                cell.alignment = Alignment(horizontal="center")

    total_row = 4 + len(rows)
    ws.cell(row=total_row, column=4, value="جمع").font = bold
    not_summed = {None, "EMP_NO", "DSW_PRATE", "DSW_INC"}
    for c, (field, _, kind) in enumerate(COLUMNS, start=1):
        cell = ws.cell(row=total_row, column=c)
        cell.border = box
        cell.fill = PatternFill("solid", fgColor="FFF2CC")
        if kind == "n" and field not in not_summed:
            cell.value = sum(r[field] for r in rows)
            cell.number_format = "#,##0"
            cell.font = bold
    ws.freeze_panes = "E4"

    wb.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "payroll.xlsx"))


if __name__ == "__main__":
    main()
