#!/usr/bin/python3
# A workbook whose one numeric cell holds 250 MB of digits (about 250 KB
# deflated), streamed into the zip so that this script holds none of it.
#   make_long_number.py OUT.xlsx [MEGABYTES]
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
out = sys.argv[1]
megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 250
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    z.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{RELNS}"><sheets>'
               '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels",
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"'
               ' Target="worksheets/sheet1.xml"/></Relationships>')
    with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as part:
        part.write(f'<worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1"><v>'.encode())
        block = b"1234567890" * 104858  # about a megabyte
        for _ in range(megabytes):
            part.write(block)
        part.write(b"</v></c></row></sheetData></worksheet>")
