#pragma once

#include "sheets/cellvalue.h"
#include "sheets/chunkedvector.h"
#include "sheets/textpool.h"

#include <QString>
#include <cstdint>
#include <vector>

// The cells of one parsed sheet (of either format), sorted by row and column, sixteen bytes a
// cell in blocks of a megabyte; texts of the shared-string table are held by
// index, the cells' own texts in a pool.
class XlsxCellStore {
public:
    enum Kind : uint8_t { Number, DateTime, SharedText, OwnText, Boolean, Error };
    struct Cell {
        uint32_t row;
        uint16_t column;
        uint8_t kind;
        union {
            double number;
            uint32_t index; // shared-string or own-string number; the boolean
        };
    };

    void add(uint32_t row, uint16_t column, Kind kind, double number)
    {
        Cell c{row, column, kind, {}};
        c.number = number;
        push(c);
    }
    void add(uint32_t row, uint16_t column, Kind kind, uint32_t index)
    {
        Cell c{row, column, kind, {}};
        c.index = index;
        push(c);
    }
    uint32_t addString(QStringView text) { return m_strings.add(text); }
    // The string or boolean of the cell added last (a formula's text result,
    // which comes after its cell).
    void setLastIndex(uint32_t index) { m_cells.back().index = index; }
    // Sorts when the part listed cells out of order (the later of two
    // cells at one address wins) and builds the row index.
    void finish();

    const Cell *find(int row, int column) const;
    // The value of a cell; its shared text from the workbook's table.
    CellValue value(int row, int column, const QString *sharedStrings) const;
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }
    QString ownString(uint32_t index) const { return m_strings.at(index); }
    size_t cellCount() const { return m_cells.size(); }

private:
    void push(const Cell &cell)
    {
        // The address of the cell added last, kept beside the blocks so that
        // the order check costs no lookup.
        const uint64_t key = uint64_t(cell.row) << 16 | cell.column;
        if (!m_cells.empty() && key <= m_lastKey)
            m_sorted = false;
        m_lastKey = key;
        m_cells.push_back(cell);
    }
    void sortCells();
    ChunkedVector<Cell> m_cells;
    std::vector<uint32_t> m_rowBegin; // cells of row r: [m_rowBegin[r], m_rowBegin[r + 1])
    TextPool m_strings;
    bool m_sorted = true;
    uint64_t m_lastKey = 0; // row and column of the cell added last
    int m_lastRow = 0;
    int m_lastColumn = -1;
};
static_assert(sizeof(XlsxCellStore::Cell) == 16);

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
        return CellValue::fromNumber(c->number);
    case DateTime:
        return CellValue::fromDateTime(c->number);
    case SharedText:
        return CellValue::fromText(sharedStrings[c->index]);
    case OwnText:
        return CellValue::fromText(ownString(c->index));
    case Boolean:
        return CellValue::fromBoolean(c->index != 0);
    case Error:
        return CellValue::fromError(ownString(c->index));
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
