#pragma once

#include "sheets/sheetwriter.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

// The Excel 97-2003 writer: a BIFF8 workbook stream in our own compound file.
// Cell records go into the sheet's byte stream as they come and each text
// once into the shared string table; the open password encrypts the stream
// with RC4 through CryptoAPI (128-bit key, SHA-1).
class XlsSheetWriter : public SheetWriter {
public:
    XlsSheetWriter();

    // The workbook stream as saved (before any encryption), for the tests.
    QByteArray workbookStream() const;

protected:
    int doAddFormat(const CellFormat &format) override;
    void doText(int row, int column, const QString &text, int format) override;
    void doNumber(int row, int column, double value, int format) override;
    void doSave(const QString &path) override;

private:
    QList<CellFormat> m_formats{CellFormat{}};
    QHash<QString, quint32> m_sstIndex;
    QStringList m_strings;
    quint32 m_sstTotal = 0;
    QByteArray m_cells; // the sheet's cell records
    int m_firstRow = -1, m_lastRow = -1, m_firstColumn = 256, m_lastColumn = -1;

    void noteCell(int row, int column);
    void cellRecord(int type, int row, int column, int format, const void *value, int size);
    QByteArray globals(quint32 &sheetOffsetAt, qsizetype streamStart) const;
    QByteArray sheet() const;
    QByteArray encrypted() const;
};
