#pragma once

#include "sheets/sheetwriter.h"
#include "sheets/xmlout.h"
#include "sheets/zipwriter.h"

#include <QList>

class QIODevice;

// The .xlsx writer: the package is made here, a zip of the few XML parts a
// one-sheet workbook needs. The sheet's rows are turned into XML and deflated
// as they come, so only the compressed sheet is held until the save (a tenth
// or less of the XML); the texts are inline, so nothing grows with the number
// of distinct texts. Saved with an open password, the package is encrypted
// into a compound file.
class XlsxSheetWriter : public SheetWriter {
public:
    XlsxSheetWriter();

    // The package as saved (before any encryption), for the tests; like a save,
    // it ends the workbook.
    QByteArray finishedPackage();

protected:
    int doAddFormat(const CellFormat &format) override;
    void doText(int row, int column, const QString &text, int format) override;
    void doNumber(int row, int column, double value, int format) override;
    void doSave(const QString &path) override;

private:
    QList<CellFormat> m_cellFormats;
    Deflater m_sheetData;
    XmlOut m_xml;  // sheet XML not yet deflated
    int m_row = 0; // the open <row>; 0 before the first
    int m_firstRow = 0, m_lastRow = 0, m_firstColumn = 0, m_lastColumn = 0;

    void startCell(int row, int column, int format);
    void flushXml();
    QByteArray sheetHead() const;
    void writePackage(QIODevice &out, const QString &path);
    QByteArray packageBytes();
};
