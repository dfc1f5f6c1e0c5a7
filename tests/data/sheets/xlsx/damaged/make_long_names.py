#!/usr/bin/python3
# A damaged package whose outside texts are far longer than any message can
# quote: sheet names and part names of 300 characters and a 500-character
# value, each behind a different fault. Writes long_names.xlsx beside itself.
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
WORKSHEET = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"

LONG_PART = "xl/worksheets/" + "p" * 286 + ".xml"   # 300 characters with its folder
NAMES = ["الف" * 100, "ب" * 300, "ج" * 300]         # shown right to left, like a Persian sheet name
TARGETS = [LONG_PART, "worksheets/" + "m" * 289, "worksheets/sheet3.xml"]


def sheet(cells):
    return f'<worksheet xmlns="{MAIN}"><sheetData><row r="1">{cells}</row></sheetData></worksheet>'


workbook = (f'<workbook xmlns="{MAIN}" xmlns:r="{RELNS}"><sheets>'
            + "".join(f'<sheet name="{n}" sheetId="{i + 1}" r:id="rId{i + 1}"/>' for i, n in enumerate(NAMES))
            + "</sheets></workbook>")
rels = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        + "".join(f'<Relationship Id="rId{i + 1}" Type="{WORKSHEET}" Target="{"/" + t if t.startswith("xl/") else t}"/>'
                  for i, t in enumerate(TARGETS))
        + "</Relationships>")

with zipfile.ZipFile(os.path.join(HERE, "long_names.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
    def put(part, text):
        z.writestr(zipfile.ZipInfo(part, date_time=(2024, 1, 1, 0, 0, 0)), text)
    put("xl/workbook.xml", workbook)
    put("xl/_rels/workbook.xml.rels", rels)
    # Sheet 1: broken XML in the long-named part; sheet 2: its part is missing;
    # sheet 3: a number cell holding 500 characters.
    put(LONG_PART, sheet('<c r="A1"><v>1</v></c>').replace("</row>", ""))
    put("xl/worksheets/sheet3.xml", sheet('<c r="A1"><v>' + "12x" * 166 + "12</v></c>"))
