#pragma once

#include <QString>
#include <memory>

// A cell format of a written workbook: its font and its number format
// ("#,##0", "#,##0.00"; empty for General).
struct CellFormat {
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10; // points
    QString numberFormat;
    bool operator==(const CellFormat &) const = default;
};

// A new workbook of one sheet, written cell by cell and saved once, as .xlsx
// or as .xls (Excel 97-2003). Rows count from 1 and columns from 0 (A = 0), as
// in the reader. Cells come row by row, left to right within a row: both
// formats are written as a stream, so a large sheet never sits in memory as
// cells. Every error is an AppError with a Persian message; nothing is cut to fit.
class SheetWriter {
public:
    enum class Kind { Xlsx, Xls };
    // An extension whose first four characters are ".xls" (any case) and that
    // is exactly ".xls" gives the Excel 97-2003 format; anything else .xlsx.
    static Kind kindFor(const QString &path);
    static std::unique_ptr<SheetWriter> create(Kind kind);

    virtual ~SheetWriter() = default;

    // The name of the only sheet; before the first cell.
    void setSheetName(const QString &name);
    // Excel's rule: 1 to 31 characters, none of []:*?/\, no quote at either end.
    static bool isValidSheetName(const QString &name);
    // The workbook's default cell format (format number 0): Arial 10 in an
    // .xls, Calibri 11 in an .xlsx.
    CellFormat defaultFormat() const;
    // Registers a format; returns its number for the cells.
    int addFormat(const CellFormat &format);
    void setText(int row, int column, const QString &text, int format = 0);
    void setNumber(int row, int column, double value, int format = 0);
    // Rows above and columns left of the cell stay in view: "A2" is (2, 0).
    void freezePanes(int row, int column);
    void setRightToLeft(bool on) { m_rightToLeft = on; }
    // The open password; empty for none.
    void setPassword(const QString &password) { m_password = password; }
    // Writes the file (once). The caller builds it beside its destination.
    void save(const QString &path);

    int maxRows() const;
    int maxColumns() const;
    static constexpr int kMaxText = 32767; // characters in one cell

protected:
    explicit SheetWriter(Kind kind) : m_kind(kind) {}
    virtual int doAddFormat(const CellFormat &format) = 0;
    virtual void doText(int row, int column, const QString &text, int format) = 0;
    virtual void doNumber(int row, int column, double value, int format) = 0;
    virtual void doSave(const QString &path) = 0;
    // Writes the finished file; AppError with the system's reason.
    static void writeBytes(const QString &path, const QByteArray &bytes);
    // Ends the workbook; an error when it has already been saved.
    void markSaved();

    Kind m_kind;
    QString m_sheetName = QStringLiteral("Sheet1");
    bool m_rightToLeft = false;
    int m_freezeRow = 0, m_freezeColumn = 0; // cell of the frozen split; 0: none
    QString m_password;
    int m_formats = 1;
    bool m_started = false; // a cell has been written
    bool m_saved = false;

private:
    int m_lastRow = 0, m_lastColumn = -1;
    void checkCell(int row, int column, int format);
};
