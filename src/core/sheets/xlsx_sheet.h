#pragma once

#include "sheets/cellvalue.h"
#include "sheets/chunkedvector.h"
#include "sheets/textpool.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// The cells of one parsed sheet (of either format), sorted by row and column,
// twelve bytes a cell in blocks: a cell's row is told by where it sits (the
// row index, built as the cells come), and kept beside it only once a part
// lists its cells out of order. Texts of the shared-string table are held by
// index, the cells' own texts in a pool.
class XlsxCellStore {
public:
    enum Kind : uint8_t { Number, DateTime, SharedText, OwnText, Boolean, Error };
    struct Cell {
        uint16_t column;
        uint8_t kind;
        uint8_t spare;
        uint32_t bits[2]; // the number's eight bytes; or, in the first, the index

        double number() const
        {
            double v;
            std::memcpy(&v, bits, sizeof v);
            return v;
        }
        // The shared-string or own-string number; the boolean.
        uint32_t index() const { return bits[0]; }
    };

    void add(uint32_t row, uint16_t column, Kind kind, double number)
    {
        Cell c{column, kind, 0, {}};
        std::memcpy(c.bits, &number, sizeof number);
        push(row, c);
    }
    void add(uint32_t row, uint16_t column, Kind kind, uint32_t index) { push(row, Cell{column, kind, 0, {index, 0}}); }
    uint32_t addString(QStringView text) { return m_strings.add(text); }
    // The string or boolean of the cell added last (a formula's text result,
    // which comes after its cell).
    void setLastIndex(uint32_t index) { m_cells.back().bits[0] = index; }
    // Sorts when the part listed cells out of order (the later of two
    // cells at one address wins) and closes the row index.
    void finish();

    const Cell *find(int row, int column) const;
    // The value of a cell; its shared text from the workbook's table.
    CellValue value(int row, int column, const QString *sharedStrings) const;
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }
    QString ownString(uint32_t index) const { return m_strings.at(index); }
    size_t cellCount() const { return m_cells.size(); }

private:
    void push(uint32_t row, const Cell &cell)
    {
        if (m_sorted && (row > m_row || (row == m_row && int(cell.column) > m_column))) {
            // Rows passed over hold no cell: they begin, and end, where this one begins.
            if (row > m_row) {
                m_rowBegin.resize(size_t(row) + 1, uint32_t(m_cells.size()));
                m_row = row;
            }
        } else {
            if (m_sorted)
                keepRows();
            m_rows.push_back(row);
        }
        m_column = cell.column;
        m_maxColumn = std::max(m_maxColumn, int(cell.column));
        m_cells.push_back(cell);
    }
    void keepRows();
    void sortCells();
    ChunkedVector<Cell> m_cells;
    // Cells of row r: [m_rowBegin[r], m_rowBegin[r + 1]); while the cells come,
    // up to the row of the last one.
    std::vector<uint32_t> m_rowBegin = std::vector<uint32_t>(1, 0);
    ChunkedVector<uint32_t> m_rows; // each cell's row, once the cells came out of order
    TextPool m_strings;
    bool m_sorted = true;
    uint32_t m_row = 0; // of the cell added last
    int m_column = -1;  // of the cell added last
    int m_maxColumn = -1;
    int m_lastRow = 0;
    int m_lastColumn = -1;
};
static_assert(sizeof(XlsxCellStore::Cell) == 12);

// A cell is looked up half a million times in a payroll read: inline.
inline const XlsxCellStore::Cell *XlsxCellStore::find(int row, int column) const
{
    if (row < 1 || row > m_lastRow || column < 0 || column > m_lastColumn)
        return nullptr;
    size_t begin = m_rowBegin[size_t(row)];
    const size_t end = m_rowBegin[size_t(row) + 1];
    // A payroll row is mostly full: the cell is then at its own column's place.
    if (size_t(column) < end - begin && m_cells[begin + size_t(column)].column == column)
        return &m_cells[begin + size_t(column)];
    size_t count = end - begin;
    while (count > 0) { // the first cell of the row at or past the column
        const size_t half = count / 2;
        if (m_cells[begin + half].column < column) {
            begin += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return begin < end && m_cells[begin].column == column ? &m_cells[begin] : nullptr;
}

inline CellValue XlsxCellStore::value(int row, int column, const QString *sharedStrings) const
{
    const Cell *c = find(row, column);
    if (!c)
        return CellValue::empty();
    switch (c->kind) {
    case Number:
        return CellValue::fromNumber(c->number());
    case DateTime:
        return CellValue::fromDateTime(c->number());
    case SharedText:
        return CellValue::fromText(sharedStrings[c->index()]);
    case OwnText:
        return CellValue::fromText(ownString(c->index()));
    case Boolean:
        return CellValue::fromBoolean(c->index() != 0);
    case Error:
        return CellValue::fromError(ownString(c->index()));
    }
    return CellValue::empty();
}

class XlsxPackage;

struct SheetScope;

struct XlsxSheetContext {
    const std::vector<uint8_t> *styleIsDate; // by cell style number
    size_t sharedStringCount;
    bool date1904;
    const SheetScope *scope = nullptr; // the cells kept; none: all of them
};

// Excel's own limit of the characters in one cell. A number, a shared-string
// number, a boolean, an error or a date is refused past it while it is read,
// so that a cell of a hundred megabytes of digits costs no more than this.
constexpr size_t kMaxCellCharacters = 32767;

// Streams a worksheet part into the store.
void parseXlsxSheet(const XlsxPackage &package, const std::string &part, const XlsxSheetContext &context,
                    XlsxCellStore &store);

// An ISO 8601 date-time ("2024-03-20T10:15:00Z", "2024-03-20", "10:15:00") as
// a serial day number of the 1900 date system; false when malformed.
bool parseIsoDateTime(std::string_view text, double &serial);
