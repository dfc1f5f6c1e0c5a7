#include "sheets/xlsxparts.h"

#include "sheets/xmlout.h"

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray bytesOf(const XmlOut &xml)
{
    return QByteArray(xml.data(), qsizetype(xml.size()));
}

QByteArray fixed(std::initializer_list<std::string_view> pieces)
{
    XmlOut xml;
    xml.append(kDeclaration);
    for (std::string_view p : pieces)
        xml.append(p);
    return bytesOf(xml);
}

void appendFonts(XmlOut &xml, const QList<CellFormat> &formats, QList<int> &fontOf)
{
    QList<const CellFormat *> fonts;
    for (const CellFormat &f : formats) {
        qsizetype at = 0;
        while (at < fonts.size() && !(fonts[at]->fontName == f.fontName && fonts[at]->fontSize == f.fontSize))
            ++at;
        if (at == fonts.size())
            fonts.append(&f);
        fontOf.append(int(at));
    }
    xml.append("<fonts count=\"");
    xml.appendInt(fonts.size());
    xml.append("\">");
    for (const CellFormat *f : fonts) {
        xml.append("<font><sz val=\"");
        xml.appendNumber(f->fontSize);
        xml.append("\"/><name val=\"");
        xml.appendAttribute(f->fontName);
        xml.append("\"/><family val=\"2\"/></font>");
    }
    xml.append("</fonts>");
}

// Every number format gets its own code from 164 on, the first free number,
// so that no reader has to know the built-in table.
void appendNumberFormats(XmlOut &xml, const QList<CellFormat> &formats, QList<int> &codeOf)
{
    QStringList codes;
    for (const CellFormat &f : formats) {
        if (f.numberFormat.isEmpty()) {
            codeOf.append(0);
            continue;
        }
        qsizetype at = codes.indexOf(f.numberFormat);
        if (at < 0) {
            at = codes.size();
            codes.append(f.numberFormat);
        }
        codeOf.append(164 + int(at));
    }
    if (codes.isEmpty())
        return;
    xml.append("<numFmts count=\"");
    xml.appendInt(codes.size());
    xml.append("\">");
    for (qsizetype i = 0; i < codes.size(); ++i) {
        xml.append("<numFmt numFmtId=\"");
        xml.appendInt(164 + i);
        xml.append("\" formatCode=\"");
        xml.appendAttribute(codes[i]);
        xml.append("\"/>");
    }
    xml.append("</numFmts>");
}

} // namespace

namespace xlsxparts {

QByteArray contentTypes()
{
    return fixed(
        {"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
         "</Types>"});
}

QByteArray packageRelationships()
{
    return fixed({"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"",
                  kRelationships, "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
}

QByteArray workbook(const QString &sheetName)
{
    XmlOut xml;
    xml.append(kDeclaration);
    xml.append("<workbook xmlns=\"");
    xml.append(kMain);
    xml.append("\" xmlns:r=\"");
    xml.append(kRelationships);
    xml.append("\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"");
    xml.appendAttribute(sheetName);
    xml.append("\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    return bytesOf(xml);
}

QByteArray workbookRelationships()
{
    return fixed({"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"",
                  kRelationships, "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"",
                  kRelationships, "/styles\" Target=\"styles.xml\"/></Relationships>"});
}

QByteArray styles(const QList<CellFormat> &formats)
{
    XmlOut xml;
    xml.append(kDeclaration);
    xml.append("<styleSheet xmlns=\"");
    xml.append(kMain);
    xml.append("\">");
    QList<int> codeOf, fontOf;
    appendNumberFormats(xml, formats, codeOf);
    appendFonts(xml, formats, fontOf);
    xml.append("<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
               "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
               "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
               "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
               "<cellXfs count=\"");
    xml.appendInt(formats.size());
    xml.append("\">");
    for (qsizetype i = 0; i < formats.size(); ++i) {
        xml.append("<xf numFmtId=\"");
        xml.appendInt(codeOf[i]);
        xml.append("\" fontId=\"");
        xml.appendInt(fontOf[i]);
        xml.append("\" fillId=\"0\" borderId=\"0\" xfId=\"0\"");
        if (i > 0)
            xml.append(codeOf[i] ? " applyNumberFormat=\"1\" applyFont=\"1\"/>" : " applyFont=\"1\"/>");
        else
            xml.append("/>");
    }
    xml.append("</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
               "</styleSheet>");
    return bytesOf(xml);
}

} // namespace xlsxparts
