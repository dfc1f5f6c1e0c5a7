#!/usr/bin/python3
"""Makes paylist.xlsx, the workbook of the payroll list tests, with openpyxl.

The columns are those of the shipped sample workshop's mapping (B personnel
number, D first name, ... BC net pay), so a workshop made from it reads this
workbook as it stands.

Sheet 1 (workshop 1 of the tests): employees in rows 4-6, a totals row in
row 7; rows 10-11 read on their own by the error cases: an empty number cell
and a national code one digit too long, then a day count with a fraction and
a text in a number column.
Sheet 2 (workshop 2): employees in rows 4-5.
"""
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))

TEXT = {"EMP_NO": "B", "DSW_ID1": "C", "DSW_FNAME": "D", "DSW_LNAME": "E", "DSW_DNAME": "F", "DSW_IDNO": "G",
        "PER_NATCOD": "H", "DSW_OCP": "N", "BANK_ACC": "BD", "BANK_KART": "BE"}
NUMBER = {"DSW_DD": "R", "MASKAN": "X", "KHAROBAR": "Y", "OLAD": "Z", "BON": "AA", "SABET": "AB", "JAZB": "AC",
          "MASOLIAT": "AD", "EZAFESAAT": "AE", "EZAFEKARY": "AF", "TATILKARY": "AG", "NOBATKAR": "AH",
          "SHABKARY": "AI", "MAMORIAT": "AJ", "PADASH": "AK", "SAYERPAY": "AL", "DSW_MASH": "AN",
          "JAMEDARAMAD": "AP", "DSW_BIME": "AQ", "DSW_BIME20": "AR", "DSW_BIME3": "AS", "MALIAT_MASHMOL": "AT",
          "MALIAT": "AU", "MOSAEDE": "AW", "VAM": "AX", "BIMETAKMILI": "AY", "KOSORMORAFARREGE": "AZ",
          "SEPORDE": "BA", "JAMEKOSOr": "BB", "NET_AMT": "BC", "NORAKHASI": "BF", "MANDE_MORAKHASI": "BG"}


def employee(emp, first, last, days, sabet, maskan, ezafe, hours, maliat, vam):
    """A consistent payroll row: the totals add up, the net pay is their difference."""
    row = {name: 0 for name in NUMBER}
    row.update({"EMP_NO": emp, "DSW_ID1": "1" + emp.rjust(7, "0"), "DSW_FNAME": first, "DSW_LNAME": last,
                "DSW_DNAME": "احمد", "DSW_IDNO": "12", "PER_NATCOD": "00" + emp.rjust(8, "0"), "DSW_OCP": "کارگر",
                "BANK_ACC": "10" + emp, "BANK_KART": "6037" + emp.rjust(12, "0")})
    row.update({"DSW_DD": days, "SABET": sabet, "MASKAN": maskan, "KHAROBAR": 1100000, "OLAD": 0, "BON": 2200000,
                "EZAFEKARY": ezafe, "EZAFESAAT": hours, "NORAKHASI": 1, "MANDE_MORAKHASI": 12})
    earnings = sum(row[k] for k in ("SABET", "MASKAN", "KHAROBAR", "BON", "EZAFEKARY"))
    bime = round((earnings - row["BON"]) * 0.07)
    row.update({"JAMEDARAMAD": earnings, "DSW_MASH": earnings - row["BON"], "DSW_BIME": bime, "MALIAT": maliat,
                "VAM": vam, "DSW_BIME20": round((earnings - row["BON"]) * 0.2),
                "DSW_BIME3": round((earnings - row["BON"]) * 0.03)})
    row["JAMEKOSOr"] = bime + maliat + vam
    row["NET_AMT"] = earnings - row["JAMEKOSOr"]
    return row


FIRST = [
    employee("101", "محمد", "رضايي", 30, 71000000, 9000000, 3500000, 12.5, 1200000, 500000),
    employee("102", "زهرا", "کريمي", 31, 65000000, 9000000, 0, 0, 0, 0),
    employee("103", "علي", "نوري", 15, 35500000, 4500000, 1000000, 4, 0, 2000000),
]
SECOND = [
    employee("201", "سارا", "احمدي", 30, 80000000, 9000000, 0, 0, 2500000, 0),
    employee("202", "رضا", "جعفري", 30, 60000000, 9000000, 2500000, 10, 0, 0),
]


def put(sheet, r, row):
    for name, col in TEXT.items():
        if name in row:
            sheet[f"{col}{r}"] = row[name]
    for name, col in NUMBER.items():
        if name in row and row[name] is not None:
            sheet[f"{col}{r}"] = row[name]


def main():
    book = openpyxl.Workbook()
    first = book.active
    first.title = "کارگاه يک"
    first["B3"] = "شماره پرسنلي"
    first["D3"] = "نام"
    for r, row in enumerate(FIRST, start=4):
        put(first, r, row)
    totals = {name: sum(e[name] for e in FIRST) for name in NUMBER}
    totals["DSW_LNAME"] = "جمع"
    put(first, 7, totals)
    empty_cell = employee("104", "مريم", "صادقي", 30, 1000, 0, 0, 0, 0, 0)
    empty_cell["MASKAN"] = None  # an empty number cell
    empty_cell["PER_NATCOD"] = "00123456789"  # eleven digits
    put(first, 10, empty_cell)
    bad = employee("105", "حميد", "رحيمي", 30, 1000, 0, 0, 0, 0, 0)
    bad["DSW_DD"] = 29.5
    bad["VAM"] = "12a"
    put(first, 11, bad)
    second = book.create_sheet("کارگاه دو")
    for r, row in enumerate(SECOND, start=4):
        put(second, r, row)
    book.save(os.path.join(HERE, "paylist.xlsx"))


if __name__ == "__main__":
    main()
