/*
 * Turns the XML of a worksheet part into typed cells in an XlsxCellStore. parseXlsxSheet streams
 * the part through a SheetHandler: start() opens rows and cells and notes address, type and style,
 * text() gathers the raw characters, and end() leads to endCell(), which converts them by type and
 * adds the cell to the store. Bad content goes to fail(), which stops the parse. The store takes
 * cells in whatever order they come, and has to be closed with finish() before lookups, since that
 * call sorts if needed and completes the row index. Dates end up as serials of the 1900 system,
 * whether stored as numbers or as ISO text.
 */
#include "sheets/xlsx_sheet.h"

#include "data/messages.h"
#include "sheets/workbookreader.h"
#include "sheets/xlsx_package.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows count from 1, so this is the last valid row; columns count from 0, so the limit below is
// the 16384th column.
constexpr uint32_t maxRow = 1048576;
constexpr uint32_t maxColumn = 16383; // XFD; the reader's addresses stop at ZZ
// Eighteen times the cells of a large payroll; a sheet past it is refused, not cut short.
constexpr size_t maxCells = 8u << 20;
// Days between 1900-01-01 (serial 1 of the 1900 system) and 1904-01-02 (serial 0 of the 1904 one).
constexpr double days1904 = 1462;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's characters and lives no longer than they do; a string of
// blanks gives an empty view.
std::string_view trimmedEnds(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

[[gnu::always_inline]] inline std::string_view trimmed(std::string_view s)
{
    // A value as written by every spreadsheet program has no blanks around it.
    if (!s.empty() && !isBlank(s.front()) && !isBlank(s.back()))
        return s;
    return trimmedEnds(s);
}

// The decimal digits from p on, added to `digits`; returns where they stop.
const char *readDigits(const char *p, const char *end, uint64_t &digits)
{
    // The cast to unsigned turns characters below '0' into huge values, so one comparison tests
    // both ends of the range. The sum has no overflow check: parseNumber keeps it in range by
    // passing at most 16 characters.
    for (; p != end && unsigned(*p - '0') < 10; ++p)
        digits = digits * 10 + unsigned(*p - '0');
    return p;
}

bool parseNumber(std::string_view s, double &v)
{
    s = trimmed(s);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    // Amounts of up to 15 digits, most of a payroll, are read directly: the
    // digits make an exact integer and one division by an exact power of ten
    // rounds correctly, as a full conversion would.
    if (s.size() <= 16) {
        static constexpr double powers[] = {1,   1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                            1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
        const bool negative = s.front() == '-';
        const char *const end = s.data() + s.size();
        const char *const whole = s.data() + (negative ? 1 : 0);
        uint64_t digits = 0;
        const char *p = readDigits(whole, end, digits);
        const auto wholeDigits = int(p - whole);
        int decimals = 0;
        if (p != end && *p == '.') {
            const char *const fraction = p + 1;
            // The fraction's digits continue the same integer: "-12.50" gives 1250 with two
            // decimals, then 1250 / 100 = 12.5, negated.
            p = readDigits(fraction, end, digits);
            decimals = int(p - fraction);
        }
        const int count = wholeDigits + decimals;
        // An exponent, as in "1e5", leaves p short of the end and falls through to from_chars. A
        // lone "-" or "." has no digits and is turned down further on.
        if (p == end && count > 0 && count <= 15) {
            const auto exact = double(int64_t(digits)); // under 10^16: exact
            const double magnitude = decimals > 0 ? exact / powers[decimals] : exact;
            v = negative ? -magnitude : magnitude;
            return true;
        }
    }
    // from_chars would take "inf" and "nan"; a stored value is digits only.
    const char c = s.front() == '-' && s.size() > 1 ? s[1] : s.front();
    if (!((c >= '0' && c <= '9') || c == '.'))
        return false;
    // A value out of range, such as "1e999", shows in ec; characters left over after the number
    // show in end.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// Reads an unsigned decimal number. from_chars takes no sign for an unsigned type and reports
// overflow, so "-1" and "4294967296" both fail. Use v after a true result only: "12x" returns
// false but has already put 12 in it.
bool parseIndex(std::string_view s, uint32_t &v)
{
    s = trimmed(s);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// "C12" → row 12, column 2; letters up to XFD.
bool parseReference(const char *r, uint32_t &row, uint32_t &column)
{
    uint32_t col = 0;
    int letters = 0;
    const char *p = r;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        // Three letters reach 18278 at most, so col cannot overflow before the range test below.
        if (++letters > 3)
            return false;
        // Letters are digits from 1 to 26, with no zero: "XFD" is 24 * 676 + 6 * 26 + 4 = 16384,
        // which becomes column 16383.
        col = col * 26 + uint32_t(*p - 'A' + 1);
    }
    // The row must begin with 1 to 9, so "A0" and "A01" are refused.
    if (letters == 0 || col - 1 > maxColumn || *p < '1' || *p > '9')
        return false;
    uint32_t rw = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        rw = rw * 10 + uint32_t(*p - '0');
        // Testing after each digit keeps a long run of digits from overflowing rw.
        if (rw > maxRow)
            return false;
    }
    if (*p)
        return false;
    row = rw;
    column = col - 1;
    return true;
}

// Reads a number from a field of fixed width. The conversion has to use up the whole field, so
// "3:" fails as a two-character number; a field reaching past the end of s fails before it is
// read.
bool parseFixed(std::string_view s, size_t at, size_t length, int &v)
{
    if (at + length > s.size())
        return false;
    const auto [end, ec] = std::from_chars(s.data() + at, s.data() + at + length, v);
    return ec == std::errc() && end == s.data() + at + length;
}

// Follows the nesting sheetData, c, then v or is/t with flags, and keeps one cell's state at a
// time. Being final lets callbacksOf() call it directly.
class SheetHandler final : public XlsxPackage::Handler {
public:
    SheetHandler(const XlsxSheetContext &context, XlsxCellStore &store) : m_context(context), m_store(store) {}

    void start(const char *name, const char **attributes) override
    {
        // Most elements of a sheet are "c" and "v": a one-letter name has no prefix to strip.
        const char *local = name[1] == 0 ? name : localName(name);
        // Elements not named here, such as a formula's "f", set no flag, so text() drops what they
        // contain.
        if (m_inCell) {
            if (local[0] == 'v' && local[1] == 0) {
                m_inValue = true;
                m_hasValue = true;
            } else if (std::strcmp(local, "is") == 0) {
                m_inInline = true;
                m_hasValue = true;
            } else if (m_inInline && std::strcmp(local, "rPh") == 0) {
                // A phonetic run holds a reading aid beside the real text, so its "t" must not be
                // joined to the cell's value. Several "t" outside such runs, as in rich text, are
                // joined in order.
                ++m_phonetic;
            } else if (m_inInline && local[0] == 't' && local[1] == 0) {
                m_inText = m_phonetic == 0;
            }
        } else if (m_inSheetData) {
            if (local[0] == 'c' && local[1] == 0)
                startCell(attributes);
            else if (std::strcmp(local, "row") == 0)
                startRow(attributes);
        } else {
            m_inSheetData = std::strcmp(local, "sheetData") == 0;
        }
    }

    void end(const char *name) override
    {
        if (!m_inSheetData)
            return;
        const char *local = name[1] == 0 ? name : localName(name);
        if (m_inCell) {
            if (local[1] == 0) {
                if (local[0] == 'v')
                    m_inValue = false;
                else if (local[0] == 't')
                    m_inText = false;
                else if (local[0] == 'c')
                    endCell();
            } else if (std::strcmp(local, "rPh") == 0 && m_phonetic > 0) {
                --m_phonetic;
            } else if (std::strcmp(local, "is") == 0) {
                m_inInline = false;
            }
        } else if (std::strcmp(local, "sheetData") == 0) {
            m_inSheetData = false;
        }
    }

    void text(const char *s, int length) override
    {
        // Expat may deliver one text in several pieces, hence the append below rather than an
        // assignment.
        if (!(m_inValue || m_inText) || m_skip)
            return;
        // The size counts UTF-8 bytes and is tested before the append, so the buffer never grows
        // past the limit for these types. Inline text ('i') and formula text ('f') are not limited
        // here.
        if (m_type != 'i' && m_type != 'f' && m_value.size() + size_t(length) > kMaxCellCharacters)
            return fail(u"خانه "_s + cellAddress() + u" بیش از "_s + QString::number(kMaxCellCharacters) +
                        u" نویسه دارد"_s);
        m_value.append(s, size_t(length));
    }

private:
    void startRow(const char **attributes)
    {
        const char *r = attribute(attributes, "r");
        // A row without a number follows the one before it; the first such row is 1.
        uint32_t row = m_row + 1;
        if (r && (!parseIndex(r, row) || row < 1 || row > maxRow))
            return fail(u"bad row number"_s);
        if (row > maxRow)
            return fail(u"too many rows"_s);
        m_row = row;
        m_nextColumn = 0;
    }

    void startCell(const char **attributes)
    {
        // Set before the early returns below, so that the end tag of a skipped cell still reaches
        // endCell().
        m_inCell = true;
        m_hasValue = false;
        m_value.clear();
        m_type = 'n';
        m_style = 0;
        const char *r = nullptr;
        const char *type = nullptr;
        const char *style = nullptr;
        for (const char **a = attributes; *a; a += 2) {
            const char *key = a[0];
            // The three attributes wanted have one-letter names; longer ones are passed over.
            if (key[1] != 0)
                continue;
            if (key[0] == 'r')
                r = a[1];
            else if (key[0] == 't')
                type = a[1];
            else if (key[0] == 's')
                style = a[1];
        }
        // A cell's own address decides its row, even where it differs from the number of the
        // enclosing row element.
        if (r) {
            if (!parseReference(r, m_cellRow, m_cellColumn))
                return fail(u"bad cell reference "_s + quotedValue(QString::fromUtf8(r)));
        } else {
            // Some writers leave the address out: the cell follows the one before it.
            m_cellRow = m_row == 0 ? 1 : m_row;
            m_cellColumn = m_nextColumn;
            if (m_cellColumn > maxColumn)
                return fail(u"too many columns"_s);
        }
        m_nextColumn = m_cellColumn + 1;
        // A cell the task does not read is passed over before anything of it is looked at.
        m_skip = m_context.scope && !m_context.scope->has(m_cellRow, m_cellColumn);
        // An unknown type or a bad style in a skipped cell therefore does not stop the parse,
        // while a bad address does.
        if (m_skip)
            return;
        if (type)
            m_type = cellType(type);
        if (m_type == 0)
            return fail(u"unknown cell type"_s);
        if (style && !parseStyle(style, m_style))
            return fail(u"bad style number"_s);
    }

    // The address of the cell being read, for messages: "C12".
    QString cellAddress() const
    {
        QString letters;
        // The reverse of parseReference's letters, last letter first: column 27 starts at c = 28,
        // gives "B", then c = 27 / 26 = 1 gives "A", so "AB".
        for (uint32_t c = m_cellColumn + 1; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar(u'A' + int((c - 1) % 26)));
        return letters + QString::number(m_cellRow);
    }

    static bool parseStyle(const char *text, uint32_t &style)
    {
        uint32_t n = 0;
        const char *p = text;
        // Nine digits fit in 32 bits. A tenth is left unread, and the test below then refuses the
        // text.
        for (; *p >= '0' && *p <= '9' && p - text < 9; ++p)
            n = n * 10 + uint32_t(*p - '0');
        if (p == text || *p)
            return false;
        style = n;
        return true;
    }

    // Reduces the type to one character for the switch in endCell(): "str" becomes 'f' and
    // "inlineStr" becomes 'i'. Zero means unknown, which startCell() refuses.
    static char cellType(const char *t)
    {
        if (t[0] && !t[1] && (t[0] == 'n' || t[0] == 's' || t[0] == 'b' || t[0] == 'e' || t[0] == 'd'))
            return t[0];
        if (std::strcmp(t, "n") == 0)
            return 'n';
        if (std::strcmp(t, "s") == 0)
            return 's';
        if (std::strcmp(t, "str") == 0)
            return 'f';
        if (std::strcmp(t, "inlineStr") == 0)
            return 'i';
        if (std::strcmp(t, "b") == 0)
            return 'b';
        if (std::strcmp(t, "e") == 0)
            return 'e';
        if (std::strcmp(t, "d") == 0)
            return 'd';
        return 0;
    }

    void endCell()
    {
        m_inCell = m_inValue = m_inInline = m_inText = false;
        m_phonetic = 0;
        // A formula with no stored result, or a cell that only carries a style: empty.
        if (!m_hasValue || m_skip)
            return;
        if (m_store.cellCount() >= maxCells)
            return fail(u"too many cells"_s);
        const uint32_t row = m_cellRow;
        const auto column = uint16_t(m_cellColumn);
        switch (m_type) {
        case 'n': {
            // A value of blanks alone counts as an empty cell, not as a bad number.
            if (trimmed(m_value).empty())
                return;
            double v = 0;
            if (!parseNumber(m_value, v))
                return fail(u"bad number "_s + quotedValue(utf8()));
            // The file stores dates as plain numbers, so the style tells them apart. In a 1904
            // workbook a stored 10 becomes 1472.
            if (isDateStyle())
                m_store.add(row, column, XlsxCellStore::DateTime, m_context.date1904 ? v + days1904 : v);
            else
                m_store.add(row, column, XlsxCellStore::Number, v);
            return;
        }
        case 's': {
            if (trimmed(m_value).empty())
                return;
            uint32_t index = 0;
            // XlsxCellStore::value() indexes the shared strings without a check, so the index has
            // to be proved in range here.
            if (!parseIndex(m_value, index) || index >= m_context.sharedStringCount)
                return fail(u"bad shared string number "_s + quotedValue(utf8()));
            m_store.add(row, column, XlsxCellStore::SharedText, index);
            return;
        }
        case 'f':
        case 'i':
            // Not trimmed, unlike the numeric types: a text of spaces is a value and is kept.
            if (m_value.empty())
                return;
            m_store.add(row, column, XlsxCellStore::OwnText, m_store.addString(decodeXmlEscapes(utf8())));
            return;
        case 'e':
            if (m_value.empty())
                return;
            m_store.add(row, column, XlsxCellStore::Error, m_store.addString(utf8()));
            return;
        case 'b': {
            const std::string_view v = trimmed(m_value);
            if (v.empty())
                return;
            if (v != "0" && v != "1" && v != "true" && v != "false")
                return fail(u"bad boolean "_s + quotedValue(utf8()));
            // The cast selects the integer overload of add(); a plain bool would be ambiguous
            // between it and the double one.
            m_store.add(row, column, XlsxCellStore::Boolean, uint32_t(v == "1" || v == "true"));
            return;
        }
        case 'd': {
            if (trimmed(m_value).empty())
                return;
            double serial = 0;
            if (!parseIsoDateTime(trimmed(m_value), serial))
                return fail(u"bad date "_s + quotedValue(utf8()));
            // No 1904 shift here: parseIsoDateTime already counts in the 1900 system.
            m_store.add(row, column, XlsxCellStore::DateTime, serial);
            return;
        }
        }
    }

    bool isDateStyle() const
    {
        const std::vector<uint8_t> &styles = *m_context.styleIsDate;
        // A style number past the end of the table counts as not a date.
        return m_style < styles.size() && styles[m_style];
    }

    QString utf8() const { return QString::fromUtf8(m_value.data(), qsizetype(m_value.size())); }

    // Held by reference, so the context and the store must outlive the handler.
    const XlsxSheetContext &m_context;
    XlsxCellStore &m_store;
    bool m_inSheetData = false;
    bool m_inCell = false;
    bool m_inValue = false;
    bool m_inInline = false;
    bool m_inText = false;
    bool m_hasValue = false;
    bool m_skip = false; // outside the scope
    int m_phonetic = 0;
    // One of the codes from cellType(); 'n' when the cell names no type.
    char m_type = 'n';
    uint32_t m_style = 0;
    // The current row element's number, 0 before the first one.
    uint32_t m_row = 0;
    uint32_t m_nextColumn = 0;
    uint32_t m_cellRow = 0;
    uint32_t m_cellColumn = 0;
    std::string m_value;
};

} // namespace

// The first cell out of order: the rows of the cells before it, known from
// the row index so far, are kept beside them from here on.
void XlsxCellStore::keepRows()
{
    // Walks the cells and the row index together. With two cells in row 1 and one in row 3,
    // m_rowBegin is 0, 0, 2, 2 and the rows come out as 1, 1, 3. The inner loop steps over rows
    // without cells.
    size_t row = 0;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        while (row + 1 < m_rowBegin.size() && m_rowBegin[row + 1] <= i)
            ++row;
        m_rows.push_back(uint32_t(row));
    }
    m_sorted = false;
}

// The rare part that lists cells out of order is sorted in one contiguous copy.
void XlsxCellStore::sortCells()
{
    std::vector<std::pair<uint32_t, Cell>> cells(m_cells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = {m_rows[i], m_cells[i]};
    // The store goes back to its initial order state, so that push() below takes its sorted path
    // and rebuilds the row index. m_maxColumn can stay, since dropping duplicates removes no
    // address.
    m_cells.clear();
    m_rows.clear();
    m_rowBegin.assign(1, 0);
    m_row = 0;
    m_column = -1;
    m_sorted = true;
    // Stability matters: cells at one address keep their order of arrival, which the loop below
    // relies on.
    std::stable_sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.column < b.second.column;
    });
    // Of two cells at one address the later one stands.
    for (const auto &[row, c] : cells) {
        // Duplicates must be caught before push(), which would take an equal column for a cell out
        // of order and start keeping rows again.
        if (!m_cells.empty() && row == m_row && int(c.column) == m_column)
            m_cells.back() = c;
        else
            push(row, c);
    }
}

void XlsxCellStore::finish()
{
    if (!m_sorted)
        sortCells();
    // For an empty store the last row is 0 and the last column -1, so find() turns down every
    // address.
    m_lastRow = m_cells.empty() ? 0 : int(m_row);
    m_lastColumn = m_maxColumn;
    // The end of the last row, and of the rows before it that hold no cell.
    m_rowBegin.resize(size_t(m_lastRow) + 2, uint32_t(m_cells.size()));
}

void parseXlsxSheet(const XlsxPackage &package, const std::string &part, const XlsxSheetContext &context,
                    XlsxCellStore &store)
{
    // Element names arrive as written, prefix included, because the parse runs without namespaces;
    // the handler strips the prefixes itself.
    SheetHandler handler(context, store);
    package.parse(part, handler, false, XlsxPackage::callbacksOf<SheetHandler>());
    store.finish();
}

// Takes a date, a time, or both joined by "T". "2024-03-20T10:15:00Z" gives 45371 days plus 36900
// / 86400, about 45371.427; a time alone gives just the fraction. serial is written on success
// only.
bool parseIsoDateTime(std::string_view s, double &serial)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0;
    size_t at = 0;
    double days = 0;
    // The length test comes first so that s[4] and s[7] exist.
    const bool hasDate = s.size() >= 10 && s[4] == '-';
    if (hasDate) {
        if (!parseFixed(s, 0, 4, y) || s[4] != '-' || !parseFixed(s, 5, 2, mo) || s[7] != '-' ||
            !parseFixed(s, 8, 2, d))
            return false;
        const QDate date(y, mo, d);
        if (!date.isValid())
            return false;
        // Counting from 1899-12-30 matches Excel from 1900-03-01 (serial 61) on, because the 1900
        // system counts a 29 February 1900 that the calendar lacks.
        days = double(QDate(1899, 12, 30).daysTo(date));
        at = 10;
        if (at < s.size() && s[at] != 'T')
            return false;
        if (at < s.size())
            ++at;
    }
    if (at < s.size()) {
        // The order guards the reads: the length is tested before s[at + 2] is looked at. Minutes
        // are required, seconds are optional.
        if (!parseFixed(s, at, 2, h) || at + 5 > s.size() || s[at + 2] != ':' || !parseFixed(s, at + 3, 2, mi))
            return false;
        at += 5;
        if (at < s.size() && s[at] == ':') {
            size_t end = at + 1;
            // Limiting the run to digits and points keeps signs and exponents away from
            // from_chars.
            while (end < s.size() && ((s[end] >= '0' && s[end] <= '9') || s[end] == '.'))
                ++end;
            const auto [p, ec] = std::from_chars(s.data() + at + 1, s.data() + end, sec);
            if (ec != std::errc() || p != s.data() + end)
                return false;
            at = end;
        }
        // The "Z" is dropped without any time zone conversion. An offset such as "+01:00" leaves
        // characters over and is refused below.
        if (at < s.size() && s[at] == 'Z')
            ++at;
        // Seconds below 61 leave room for a leap second, and hour 24 is accepted.
        if (at != s.size() || h > 24 || mi > 59 || sec >= 61)
            return false;
    } else if (!hasDate) {
        return false;
    }
    serial = days + (h * 3600 + mi * 60 + sec) / 86400.0;
    return true;
}
