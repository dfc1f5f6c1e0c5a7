#pragma once

#include "sheets/cellvalue.h"

#include <QByteArray>
#include <QString>
#include <climits>
#include <memory>
#include <vector>

// The part of a sheet that a task reads: the columns it maps and its rows.
// The readers skip every other cell as early as the format lets them (an
// .xlsx cell before its value is built, an .xls cell by its record); a cell
// outside the scope reads as empty, and lastRow and lastColumn count only the
// cells inside it. The default scope is the whole sheet.
struct SheetScope {
    std::vector<bool> columns; // by 0-based column; empty: every column
    int firstRow = 1;
    int lastRow = INT_MAX;

    void addColumn(int column)
    {
        if (column < 0)
            return;
        if (size_t(column) >= columns.size())
            columns.resize(size_t(column) + 1);
        columns[size_t(column)] = true;
    }
    bool hasRow(long long row) const { return row >= firstRow && row <= lastRow; }
    bool hasColumn(long long column) const
    {
        return columns.empty() || (column >= 0 && size_t(column) < columns.size() && columns[size_t(column)]);
    }
    bool has(long long row, long long column) const { return hasRow(row) && hasColumn(column); }
    bool operator==(const SheetScope &) const = default;
};

// A workbook opened for reading. Sheets are numbered from 1 in workbook order;
// rows from 1; columns from 0 (A = 0, ZZ = 701). Every error is an AppError
// with a Persian message.
class WorkbookReader {
public:
    virtual ~WorkbookReader() = default;

    virtual int sheetCount() const = 0;
    virtual QString sheetName(int sheet) const = 0;
    // Makes a sheet the active one; a number outside 1..sheetCount() is an error.
    // The sheet is read within the scope; selecting it again with another
    // scope reads it again.
    virtual void selectSheet(int sheet, const SheetScope &scope) = 0;
    void selectSheet(int sheet) { selectSheet(sheet, SheetScope()); }
    virtual int activeSheet() const = 0;

    // The value of a cell of the active sheet; outside the used range: empty.
    virtual CellValue cell(int row, int column) const = 0;
    // The last row and column (0-based) that hold a cell on the active sheet; 0 / -1 when none.
    virtual int lastRow() const = 0;
    virtual int lastColumn() const = 0;

    // Lets go of the workbook's file once the active sheet is read, so that a
    // large workbook's bytes are not held while its rows are used: the active
    // sheet's cells stay; selecting another sheet afterwards is a fault of the caller.
    virtual void releaseFile() {}

    // By A1 reference ("C12", columns A to ZZ); a malformed reference is an error.
    CellValue cellAt(const QString &a1) const;
    QString cellTextAt(const QString &a1) const { return cellText(cellAt(a1)); }
};

// Parses "C12" into row 12 and column 2. False for anything else: lower-case
// letters, three letters, a missing or zero row, signs, blanks.
bool parseA1(const QString &a1, int &row, int &column);

// Opens a workbook file; the format is told by the content, not the extension.
// An empty password first tries Excel's built-in default password.
std::unique_ptr<WorkbookReader> openWorkbook(const QString &path, const QString &password = QString());
