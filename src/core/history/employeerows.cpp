/*
 * Builds and reads employee rows as one UTF-8 buffer with a list of offsets beside it. Writers add
 * a row through text(), latin1() and number(), closing each value with next(); fromText() takes
 * finished lines and finds the offsets by scanning. Both ways leave nine offsets a row, so value()
 * cuts a value out between two neighbours, less the separator. m_text may be longer than its
 * content, which ends at m_used.
 */
#include "history/employeerows.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// A tab or a line break inside a value would split it.
bool splits(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

EmployeeRows::EmployeeRows(const QList<OutputEmployee> &rows)
{
    reserve(rows.size(), 96);
    for (const OutputEmployee &e : rows)
        append(e);
}

EmployeeRows EmployeeRows::fromText(QByteArray text)
{
    EmployeeRows out;
    // The search for a line break below must succeed on the last line too; without this, stop
    // would be null there.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text.append('\n');
    out.m_places.reserve(size_t(text.size() / 48) * Stride); // most lines hold more than 48 bytes
    const char *const base = text.constData();
    const char *const end = base + text.size();
    quint32 places[Stride];
    for (const char *line = base; line < end;) {
        const char *const stop = static_cast<const char *>(std::memchr(line, '\n', size_t(end - line)));
        int n = 0;
        places[n++] = quint32(line - base);
        // Eight values have seven tabs, so a good line leaves n at 8. An eighth tab raises n to 9
        // and ends the loop, which keeps places within its bounds and makes the line fail the test
        // below.
        for (const char *c = line; n <= FieldCount;) {
            c = static_cast<const char *>(std::memchr(c, '\t', size_t(stop - c)));
            if (!c)
                break;
            places[n++] = quint32(++c - base);
        }
        if (n == FieldCount) { // a damaged line compares as if absent
            places[FieldCount] = quint32(stop + 1 - base);
            out.m_places.insert(out.m_places.end(), places, places + Stride);
        }
        line = stop + 1;
    }
    // Taken before the move, which may leave text empty.
    out.m_used = text.size();
    out.m_text = std::move(text);
    return out;
}

void EmployeeRows::reserve(qsizetype rows, qsizetype bytesPerRow)
{
    m_places.reserve(m_places.size() + size_t(rows) * Stride);
    if (m_text.size() < m_used + rows * bytesPerRow)
        m_text.resize(m_used + rows * bytesPerRow);
}

// Doubling keeps many small appends cheap; the second term serves an empty buffer or a large
// piece: size 100, used 95 and 300 more bytes give 395, not 200. The buffer may move, so views
// from value() or lines() must not be kept across an append.
void EmployeeRows::grow(qsizetype bytes)
{
    m_text.resize(std::max(2 * m_text.size(), m_used + bytes));
}

// At most three UTF-8 bytes for each UTF-16 unit (a pair takes four for its two).
EmployeeRows &EmployeeRows::text(QStringView piece)
{
    open();
    char *at = room(3 * piece.size());
    const char16_t *u = piece.utf16();
    const char16_t *const end = u + piece.size();
    for (; u < end; ++u) {
        const char16_t c = *u;
        if (splits(c)) {
            *at++ = ' ';
        } else if (c < 0x80) {
            *at++ = char(c);
        } else if (c < 0x800) {
            *at++ = char(0xC0 | (c >> 6));
            *at++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && u + 1 < end && QChar::isLowSurrogate(u[1])) {
            const char32_t cp = QChar::surrogateToUcs4(c, u[1]);
            ++u;
            *at++ = char(0xF0 | (cp >> 18));
            *at++ = char(0x80 | ((cp >> 12) & 0x3F));
            *at++ = char(0x80 | ((cp >> 6) & 0x3F));
            *at++ = char(0x80 | (cp & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            *at++ = '?'; // a lone half of a pair, as Qt's encoder writes it
        } else {
            *at++ = char(0xE0 | (c >> 12));
            *at++ = char(0x80 | ((c >> 6) & 0x3F));
            *at++ = char(0x80 | (c & 0x3F));
        }
    }
    // room() covered the worst case up front, so the buffer has not moved since and the difference
    // is the true length.
    m_used = at - m_text.constData();
    return *this;
}

EmployeeRows &EmployeeRows::latin1(QByteArrayView piece)
{
    open();
    char *at = room(2 * piece.size());
    for (const char b : piece) {
        // Without the cast, a signed char holding 0x90 would widen to 0xFF90; as uchar it is
        // written as the two bytes C2 90.
        const uchar c = uchar(b);
        if (splits(c)) {
            *at++ = ' ';
        } else if (c < 0x80) {
            *at++ = char(c);
        } else {
            *at++ = char(0xC0 | (c >> 6));
            *at++ = char(0x80 | (c & 0x3F));
        }
    }
    m_used = at - m_text.constData();
    return *this;
}

EmployeeRows &EmployeeRows::number(qint64 value)
{
    open();
    // The longest qint64, -9223372036854775808, has 20 characters, so to_chars cannot run out of
    // room.
    char *at = room(20);
    m_used = std::to_chars(at, at + 20, value).ptr - m_text.constData();
    return *this;
}

void EmployeeRows::append(const OutputEmployee &e)
{
    text(e.insurance_no).next().text(e.national_code).next().text(e.name).next();
    number(e.days).next().number(e.monthly_wage).next().number(e.insurable).next();
    text(e.account).next().number(e.amount).next();
}

qint64 EmployeeRows::numberAt(qsizetype row, Field field) const
{
    // The record writes plain decimals; anything else is read as Qt reads a number.
    const QByteArrayView v = value(row, field);
    qint64 n = 0;
    // An empty value and a leading plus sign are refused here; toLongLong then gives 0 for the
    // first and 5 for "+5".
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec == std::errc() && end == v.data() + v.size())
        return n;
    return v.toLongLong();
}

QString EmployeeRows::textAt(qsizetype row, Field field) const
{
    return QString::fromUtf8(value(row, field));
}

// value() does not check its range, so row must lie between 0 and size() - 1.
OutputEmployee EmployeeRows::at(qsizetype row) const
{
    return {textAt(row, InsuranceNo),   textAt(row, NationalCode), textAt(row, Name),    numberAt(row, Days),
            numberAt(row, MonthlyWage), numberAt(row, Insurable),  textAt(row, Account), numberAt(row, Amount)};
}

QList<OutputEmployee> EmployeeRows::toList() const
{
    QList<OutputEmployee> out;
    out.reserve(size());
    for (qsizetype r = 0; r < size(); ++r)
        out.append(at(r));
    return out;
}
