#!/usr/bin/python3
# A sheet of several megabytes (ROWS rows of eight cells) whose every value
# follows from its address, so that a reader's result is checked without a
# dump: column A the row number, B to F the number row * 10 + column, G the
# shared string of the row modulo 100 ("s" and the number), H an inline
# string "r" and the row number. Written part by part with zipfile.
#   make_large.py OUT.xlsx [ROWS] [damage]   (damage: flips bytes midway through the sheet's deflated data)
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
out = sys.argv[1]
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 40000
damage = len(sys.argv) > 3 and sys.argv[3] == "damage"

cells = []
for r in range(1, rows + 1):
    row = [f'<c r="A{r}"><v>{r}</v></c>']
    row += [f'<c r="{c}{r}"><v>{r * 10 + i + 1}</v></c>' for i, c in enumerate("BCDEF")]
    row.append(f'<c r="G{r}" t="s"><v>{r % 100}</v></c>')
    row.append(f'<c r="H{r}" t="inlineStr"><is><t>r{r}</t></is></c>')
    cells.append(f'<row r="{r}">' + "".join(row) + "</row>")
sheet = f'<worksheet xmlns="{MAIN}"><sheetData>' + "".join(cells) + "</sheetData></worksheet>"
strings = f'<sst xmlns="{MAIN}">' + "".join(f"<si><t>s{i}</t></si>" for i in range(100)) + "</sst>"

with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{RELNS}"><sheets>'
               '<sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels",
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               f'<Relationship Id="rId1" Type="{TYPE}worksheet" Target="worksheets/sheet1.xml"/>'
               f'<Relationship Id="rId2" Type="{TYPE}sharedStrings" Target="sharedStrings.xml"/>'
               "</Relationships>")
    z.writestr("xl/sharedStrings.xml", strings)
    z.writestr("xl/worksheets/sheet1.xml", sheet)
    info = z.getinfo("xl/worksheets/sheet1.xml")

if damage:
    with open(out, "r+b") as f:
        f.seek(info.header_offset + 30 + len(info.filename) + len(info.extra) + info.compress_size // 2)
        f.write(b"\xff" * 64)
