#include "sheets/cellvalue.h"

#include "persian/stom.h"

#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Positional text is kept for decimal exponents in this range (1E-9 up to
// 21 integer digits): card and account numbers typed as numbers read as their
// digits. Outside it the number reads in Excel's scientific form, 1.5E+25.
constexpr int lowestPositionalExponent = -9;
constexpr int highestPositionalExponent = 20;

// The decimal digits of n, written backwards so that the last one ends at
// `end`; returns where the first one is. Two digits at a time.
char16_t *writeDigits(char16_t *end, unsigned long long n)
{
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    while (n >= 100) {
        const size_t i = size_t(n % 100) * 2;
        n /= 100;
        *--end = char16_t(pairs[i + 1]);
        *--end = char16_t(pairs[i]);
    }
    if (n >= 10) {
        *--end = char16_t(pairs[n * 2 + 1]);
        *--end = char16_t(pairs[n * 2]);
    } else {
        *--end = char16_t(u'0' + n);
    }
    return end;
}

// The text from `begin` to `end`, made straight from the UTF-16 written: a
// payroll cell is read as text half a million times a sheet.
QString textOf(const char16_t *begin, const char16_t *end)
{
    return QString(reinterpret_cast<const QChar *>(begin), end - begin);
}

// Whole amounts, most of a payroll, take the short way: their digits are
// written backwards to `end`; nullptr when the value is not one.
const char16_t *wholeDigits(double v, char16_t *end)
{
    // Below 10^15 the value converts to an integer exactly when it is whole.
    const double magnitude = std::fabs(v);
    if (!(magnitude < 1e15))
        return nullptr;
    const auto whole = static_cast<long long>(magnitude);
    if (static_cast<double>(whole) != magnitude)
        return nullptr;
    char16_t *begin = writeDigits(end, static_cast<unsigned long long>(whole));
    if (v < 0)
        *--begin = u'-';
    return begin;
}

// Amounts in tenths or hundredths (12.5 hours, 1234.56): when the value is
// the double that its text with two decimals reads back as, that text, less
// a trailing zero, is the shortest one. Division by 100 is correctly rounded,
// so comparing k / 100 with the value asks exactly that; below 1e12 no other
// text of two decimals reads back as the same double.
const char16_t *hundredthsDigits(double v, char16_t *end)
{
    if (!(std::fabs(v) < 1e12))
        return nullptr;
    const long long k = std::llround(v * 100);
    if (static_cast<double>(k) / 100 != v)
        return nullptr;
    const auto a = static_cast<unsigned long long>(k < 0 ? -k : k);
    char16_t *begin = end;
    if (a % 10 != 0)
        *--begin = char16_t(u'0' + a % 10);
    *--begin = char16_t(u'0' + a % 100 / 10);
    *--begin = u'.';
    begin = writeDigits(begin, a / 100);
    if (k < 0)
        *--begin = u'-';
    return begin;
}

// Everyday amounts: the shortest fixed text that reads back as the same
// double, when it has at most 15 significant digits (see below), is the text.
std::optional<QString> fixedText(double v)
{
    if (!(std::fabs(v) >= 1e-5 && std::fabs(v) < 1e15))
        return std::nullopt;
    char fixed[48];
    const auto end = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed).ptr;
    int significant = 0;
    bool leading = true;
    for (const char *q = fixed; q != end; ++q) {
        if (*q < '0' || *q > '9')
            continue;
        if (*q != '0')
            leading = false;
        if (!leading)
            ++significant;
    }
    if (significant > 15)
        return std::nullopt;
    return QString::fromLatin1(fixed, end - fixed);
}

// Fifteen significant digits, then the trailing zeros go: 0.30000000000000004
// gives "3.00000000000000e-01", that is digits "3" and exponent -1.
struct Digits {
    char digits[16];
    int count = 0;
    int exponent = 0;
};

Digits significantDigits(double v)
{
    // The shortest text that reads back as the same double is used when it has
    // at most 15 digits: it then lies closer to the double than half a unit of
    // the 15th digit, so rounding to 15 digits would give the same digits.
    char buf[40];
    auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    *result.ptr = 0;
    if (std::strchr(buf, 'e') - buf > 16) {
        result = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
        *result.ptr = 0;
    }
    Digits d;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits[d.count++] = *p;
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

// The digits in Excel's scientific form (1.5E+25) outside the positional
// range, and as positional text within it.
QString digitsText(bool negative, const Digits &d)
{
    const char *digits = d.digits;
    const int count = d.count, exponent = d.exponent;
    // Longest text: sign, 21 integer digits or "0." and 8 zeros, 15 digits.
    char out[48];
    int n = 0;
    if (negative)
        out[n++] = '-';
    if (exponent < lowestPositionalExponent || exponent > highestPositionalExponent) {
        out[n++] = digits[0];
        if (count > 1) {
            out[n++] = '.';
            for (int i = 1; i < count; ++i)
                out[n++] = digits[i];
        }
        n += std::snprintf(out + n, sizeof out - size_t(n), "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    } else if (exponent < 0) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            out[n++] = '0';
        for (int i = 0; i < count; ++i)
            out[n++] = digits[i];
    } else {
        const int integerDigits = exponent + 1;
        for (int i = 0; i < integerDigits; ++i)
            out[n++] = i < count ? digits[i] : '0';
        if (count > integerDigits) {
            out[n++] = '.';
            for (int i = integerDigits; i < count; ++i)
                out[n++] = digits[i];
        }
    }
    return QString::fromLatin1(out, n);
}

// A number's text: the first of these forms that holds it exactly, else its
// 15 significant digits.
QString numberText(double v)
{
    if (!std::isfinite(v))
        return u"#NUM!"_s;
    if (v == 0)
        return u"0"_s;
    // Room for a sign and 15 digits, or 12 digits, a point and two decimals.
    char16_t text[20];
    char16_t *const end = text + std::size(text);
    if (const char16_t *begin = wholeDigits(v, end))
        return textOf(begin, end);
    if (const char16_t *begin = hundredthsDigits(v, end))
        return textOf(begin, end);
    if (auto text = fixedText(v))
        return *text;
    return digitsText(v < 0, significantDigits(v));
}

// n as two digits, written forwards: 0 to 99.
char16_t *writeTwoDigits(char16_t *out, int n)
{
    *out++ = char16_t(u'0' + n / 10);
    *out++ = char16_t(u'0' + n % 10);
    return out;
}

// A serial day number of the 1900 date system. Day 0 is 1899-12-30 (so that
// day 61 is 1900-03-01, as in Excel); Excel's phantom day 1900-02-29 (serial
// 60) and the days before it are one day later in Excel than here, as in
// LibreOffice. Payroll dates never reach back that far.
QString dateTimeText(double serial)
{
    // Year 1 to year 9999 of the Gregorian calendar; anything else is no date.
    if (!std::isfinite(serial) || serial < -693593 || serial >= 2958466)
        return numberText(serial);
    double days = std::floor(serial);
    // Round the time of day to whole seconds on the fraction alone, so that a
    // large day number does not eat the precision; 23:59:59.7 becomes the next day.
    long long seconds = std::llround((serial - days) * 86400.0);
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    int jy = 0, jm = 0, jd = 0;
    TStoM::gregorian_to_jalali(date.year(), date.month(), date.day(), jy, jm, jd);
    // "1403/01/15", then " 08:30:00": every part but a year before the
    // Jalali era (Gregorian years before 622, never in a payroll) is digits of
    // a fixed width, written in one go.
    char16_t text[24];
    char16_t *out = text;
    if (jy >= 0) {
        out = writeTwoDigits(writeTwoDigits(out, jy / 100), jy % 100);
    } else {
        const QString year = QString::number(jy).rightJustified(4, u'0');
        out = std::copy(year.utf16(), year.utf16() + year.size(), out);
    }
    *out++ = u'/';
    out = writeTwoDigits(out, jm);
    *out++ = u'/';
    out = writeTwoDigits(out, jd);
    if (seconds != 0) {
        *out++ = u' ';
        out = writeTwoDigits(out, int(seconds / 3600));
        *out++ = u':';
        out = writeTwoDigits(out, int(seconds / 60 % 60));
        *out++ = u':';
        out = writeTwoDigits(out, int(seconds % 60));
    }
    return textOf(text, out);
}

} // namespace

QString cellText(const CellValue &value)
{
    switch (value.type) {
    case CellValue::Type::Empty:
        return {};
    case CellValue::Type::Number:
        return numberText(value.number);
    case CellValue::Type::DateTime:
        return dateTimeText(value.number);
    case CellValue::Type::Text:
    case CellValue::Type::Error:
        return value.text;
    case CellValue::Type::Boolean:
        return value.boolean ? u"TRUE"_s : u"FALSE"_s;
    }
    return {};
}
