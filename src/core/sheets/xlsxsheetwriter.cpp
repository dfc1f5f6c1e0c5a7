#include "sheets/xlsxsheetwriter.h"

#include "base/apperror.h"
#include "sheets/ooxmlencryptor.h"
#include "sheets/sheeterrors.h"
#include "sheets/xlsxparts.h"
#include "sheets/xmlout.h"

#include <QBuffer>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Deflate's fastest level: the sheet's XML repeats itself so much that the
// higher levels win a few percent of size for several times the time.
constexpr int kLevel = 1;
// Sheet XML gathered before it is handed to deflate.
constexpr size_t kChunk = 256 * 1024;

void appendCell(XmlOut &xml, int row, int column)
{
    xml.appendColumn(column);
    xml.appendInt(row);
}

} // namespace

XlsxSheetWriter::XlsxSheetWriter() : SheetWriter(Kind::Xlsx), m_sheetData(kLevel)
{
    m_cellFormats.append(defaultFormat());
}

int XlsxSheetWriter::doAddFormat(const CellFormat &format)
{
    m_cellFormats.append(format);
    return int(m_cellFormats.size() - 1);
}

void XlsxSheetWriter::flushXml()
{
    m_sheetData.write(m_xml.data(), m_xml.size());
    m_xml.clear();
}

// Opens the cell's element up to its type: `<c r="B7" s="2"`.
void XlsxSheetWriter::startCell(int row, int column, int format)
{
    if (m_xml.size() >= kChunk)
        flushXml();
    if (row != m_row) {
        m_xml.append(m_row ? "</row><row r=\"" : "<row r=\"");
        m_xml.appendInt(row);
        m_xml.append("\">");
        if (!m_row) {
            m_firstRow = row;
            m_firstColumn = m_lastColumn = column;
        }
        m_row = m_lastRow = row;
    }
    m_firstColumn = std::min(m_firstColumn, column);
    m_lastColumn = std::max(m_lastColumn, column);
    m_xml.append("<c r=\"");
    appendCell(m_xml, row, column);
    if (format) {
        m_xml.append("\" s=\"");
        m_xml.appendInt(format);
    }
    m_xml.append("\"");
}

void XlsxSheetWriter::doText(int row, int column, const QString &text, int format)
{
    if (text.isEmpty()) {
        // An empty text leaves the cell empty; its format stays, as in a title row.
        if (format) {
            startCell(row, column, format);
            m_xml.append("/>");
        }
        return;
    }
    startCell(row, column, format);
    // Excel trims the ends of a text unless told to keep them.
    const auto space = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    m_xml.append(space(text.front()) || space(text.back()) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                           : " t=\"inlineStr\"><is><t>");
    m_xml.appendText(text);
    m_xml.append("</t></is></c>");
}

void XlsxSheetWriter::doNumber(int row, int column, double value, int format)
{
    startCell(row, column, format);
    m_xml.append("><v>");
    m_xml.appendNumber(value);
    m_xml.append("</v></c>");
}

// Everything before the rows, known only at the end: the used range, the
// direction and the frozen panes.
QByteArray XlsxSheetWriter::sheetHead() const
{
    XmlOut xml;
    xml.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"");
    if (m_row) {
        appendCell(xml, m_firstRow, m_firstColumn);
        xml.append(":");
        appendCell(xml, m_lastRow, m_lastColumn);
    } else {
        xml.append("A1");
    }
    xml.append(m_rightToLeft ? "\"/><sheetViews><sheetView rightToLeft=\"1\" tabSelected=\"1\" workbookViewId=\"0\""
                             : "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"");
    const int ySplit = std::max(0, m_freezeRow - 1), xSplit = m_freezeColumn;
    if (xSplit > 0 || ySplit > 0) {
        const char *pane = xSplit && ySplit ? "bottomRight" : ySplit ? "bottomLeft" : "topRight";
        xml.append("><pane");
        if (xSplit) {
            xml.append(" xSplit=\"");
            xml.appendInt(xSplit);
            xml.append("\"");
        }
        if (ySplit) {
            xml.append(" ySplit=\"");
            xml.appendInt(ySplit);
            xml.append("\"");
        }
        xml.append(" topLeftCell=\"");
        appendCell(xml, ySplit + 1, xSplit);
        xml.append("\" activePane=\"");
        xml.append(pane);
        xml.append("\" state=\"frozen\"/><selection pane=\"");
        xml.append(pane);
        xml.append("\"/></sheetView>");
    } else {
        xml.append("/>");
    }
    xml.append("</sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><sheetData>");
    return QByteArray(xml.data(), qsizetype(xml.size()));
}

// The whole package. The sheet's head, known only now, goes in front of the
// rows already deflated as a stored block of the same deflate stream.
void XlsxSheetWriter::writePackage(QIODevice &out, const QString &path)
{
    m_xml.append(m_row ? "</row></sheetData>" : "</sheetData>");
    m_xml.append("<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
                 "</worksheet>");
    flushXml();
    const QByteArray rows = m_sheetData.finish();
    const QByteArray headXml = sheetHead();
    uint32_t headCrc = 0;
    const QByteArray head = Deflater::storedBlock(headXml, headCrc);

    ZipWriter zip(out, path);
    zip.add("[Content_Types].xml", xlsxparts::contentTypes());
    zip.add("_rels/.rels", xlsxparts::packageRelationships());
    zip.add("xl/workbook.xml", xlsxparts::workbook(m_sheetName));
    zip.add("xl/_rels/workbook.xml.rels", xlsxparts::workbookRelationships());
    zip.add("xl/styles.xml", xlsxparts::styles(m_cellFormats));
    zip.addDeflated(xlsxparts::kSheetPart, {head, rows}, m_sheetData.crcAfter(headCrc),
                    uint64_t(headXml.size()) + m_sheetData.size());
    zip.finish();
}

QByteArray XlsxSheetWriter::packageBytes()
{
    QBuffer package;
    package.open(QIODevice::WriteOnly);
    writePackage(package, {});
    return package.data();
}

QByteArray XlsxSheetWriter::finishedPackage()
{
    markSaved();
    return packageBytes();
}

void XlsxSheetWriter::doSave(const QString &path)
{
    if (!m_password.isEmpty()) {
        writeBytes(path, ooxmlencryptor::encrypt(packageBytes(), m_password));
        return;
    }
    // Straight into the file: the package is never copied whole in memory.
    // Unbuffered, so that a disk that fills names its reason at the write
    // that met it (the zip writer asks for the rest of a short write).
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw sheeterrors::notWritten(path, out.errorString());
    writePackage(out, path);
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw sheeterrors::notWritten(path, out.errorString());
}
