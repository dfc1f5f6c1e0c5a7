#!/usr/bin/python3
# Packages whose XML nests elements deeper than any workbook does, one part at
# a time, and one nested exactly as deep as the reader still takes. The sheet
# bomb holds 80 million nested elements in about 250 KB: deflate packs the
# repeated "<a>" a thousandfold. Writes beside itself.
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELNS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKGRELNS = "http://schemas.openxmlformats.org/package/2006/relationships"
DOCREL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
WORKBOOK = f'<workbook xmlns="{MAIN}" xmlns:r="{RELNS}"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>'
RELS = (f'<Relationships xmlns="{PKGRELNS}">'
        f'<Relationship Id="rId1" Type="{DOCREL}/worksheet" Target="worksheets/sheet1.xml"/>'
        f'<Relationship Id="rId2" Type="{DOCREL}/sharedStrings" Target="sharedStrings.xml"/>'
        f'<Relationship Id="rId3" Type="{DOCREL}/styles" Target="styles.xml"/>'
        '</Relationships>')
ROOT_RELS = (f'<Relationships xmlns="{PKGRELNS}">'
             f'<Relationship Id="rId1" Type="{DOCREL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
SST = f'<sst xmlns="{MAIN}"><si><t>a</t></si></sst>'
STYLES = f'<styleSheet xmlns="{MAIN}"><cellXfs count="1"><xf numFmtId="0"/></cellXfs></styleSheet>'
SHEET = f'<worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1"><v>7</v></c></row></sheetData></worksheet>'


def wrap(text, tag, depth):
    """The part with a chain of <a> elements inside its root `tag`, so that
    the innermost element is `depth` levels deep."""
    close = text.rindex("</" + tag + ">")
    return text[:close] + "<a>" * (depth - 1) + "</a>" * (depth - 1) + text[close:]


def entry(part):
    info = zipfile.ZipInfo(part, date_time=(2024, 1, 1, 0, 0, 0))  # the same bytes on every run
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def package(name, parts):
    contents = {"_rels/.rels": ROOT_RELS, "xl/workbook.xml": WORKBOOK, "xl/_rels/workbook.xml.rels": RELS,
                "xl/sharedStrings.xml": SST, "xl/styles.xml": STYLES, "xl/worksheets/sheet1.xml": SHEET}
    contents.update(parts)
    with zipfile.ZipFile(os.path.join(HERE, name), "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in contents.items():
            z.writestr(entry(part), text)


# The root element counts as one level: 1,000 levels are taken, 1,001 are not.
package("deep_sheet_1000.xlsx", {"xl/worksheets/sheet1.xml": wrap(SHEET, "worksheet", 1000)})
package("deep_sheet_1001.xlsx", {"xl/worksheets/sheet1.xml": wrap(SHEET, "worksheet", 1001)})
package("deep_workbook.xlsx", {"xl/workbook.xml": wrap(WORKBOOK, "workbook", 1001)})
package("deep_root_rels.xlsx", {"_rels/.rels": wrap(ROOT_RELS, "Relationships", 1001)})
package("deep_workbook_rels.xlsx", {"xl/_rels/workbook.xml.rels": wrap(RELS, "Relationships", 1001)})
package("deep_shared_strings.xlsx", {"xl/sharedStrings.xml": wrap(SST, "sst", 1001)})
package("deep_styles.xlsx", {"xl/styles.xml": wrap(STYLES, "styleSheet", 1001)})

# 80 million nested elements, never closed: inflating the part whole would
# take 240 MB, and an element stack for each of them far more.
with zipfile.ZipFile(os.path.join(HERE, "deep_sheet_bomb.xlsx"), "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for part, text in {"_rels/.rels": ROOT_RELS, "xl/workbook.xml": WORKBOOK, "xl/_rels/workbook.xml.rels": RELS,
                       "xl/sharedStrings.xml": SST, "xl/styles.xml": STYLES}.items():
        z.writestr(entry(part), text)
    with z.open(entry("xl/worksheets/sheet1.xml"), "w") as part:
        part.write(f'<worksheet xmlns="{MAIN}">'.encode())
        block = b"<a>" * 1_000_000
        for _ in range(80):
            part.write(block)
