#!/usr/bin/python3
# A number cell at Excel's limit of 32,767 characters (A1, leading zeros
# before a 1) and one a character past it (B1), which the reader refuses while
# it reads. Writes long_number.xlsx beside itself.
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
WORKBOOK = f'<workbook xmlns="{MAIN}" xmlns:r="{RELNS}"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>'
RELS = ('<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '</Relationships>')

at_limit = "0" * 32766 + "1"
past_limit = "0" * 32767 + "1"
cells = f'<c r="A1"><v>{at_limit}</v></c><c r="B1"><v>{past_limit}</v></c>'
with zipfile.ZipFile(os.path.join(HERE, "long_number.xlsx"), "w", zipfile.ZIP_DEFLATED) as z:
    def put(part, text):
        z.writestr(zipfile.ZipInfo(part, date_time=(2024, 1, 1, 0, 0, 0)), text, zipfile.ZIP_DEFLATED)
    put("xl/workbook.xml", WORKBOOK)
    put("xl/_rels/workbook.xml.rels", RELS)
    put("xl/worksheets/sheet1.xml", f'<worksheet xmlns="{MAIN}"><sheetData><row r="1">{cells}</row></sheetData></worksheet>')
