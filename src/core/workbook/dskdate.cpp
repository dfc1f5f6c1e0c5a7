/*
 * Turns date texts into the eight-digit form yyyymmdd and checks such dates against the Jalali
 * calendar. Both converters work by length and fixed positions, and share the rule that supplies a
 * two-digit year's century. They do not judge the result; that is left to valid_dsk_date, which
 * finds the length of Esfand by way of the Gregorian calendar.
 */
#include "workbook/dskdate.h"

#include "persian/stom.h"

#include <QDate>
#include <algorithm>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace {
QStringView century(QStringView yy, int currentJalaliYear)
{
    bool digits = false;
    const int year = yy.toInt(&digits);
    // With 1404 as the current year, "05" gives 1305 and "04" gives 1404. A text that is not a
    // number falls to 14.
    if (digits && yy.size() == 2 && year > currentJalaliYear % 100)
        return u"13";
    return u"14";
}

// The pieces of a date in one string: every date cell of a list comes here.
QString joined(std::initializer_list<QStringView> parts)
{
    qsizetype size = 0;
    for (const QStringView part : parts)
        size += part.size();
    QString out;
    out.reserve(size);
    for (const QStringView part : parts)
        out.append(part);
    return out;
}
} // namespace

QString to_dsk_date(const QString &text, int currentJalaliYear)
{
    const QStringView t(text);
    switch (t.size()) {
    case 8:
        // One slash anywhere selects the yy/mm/dd reading: "65/05/09" becomes 13650509. Eight
        // characters without a slash count as already converted.
        if (t.contains(u'/'))
            return joined({century(t.first(2), currentJalaliYear), t.first(2), t.sliced(3, 2), t.sliced(6, 2)});
        return text;
    case 10:
        return joined({t.first(4), t.sliced(5, 2), t.sliced(8, 2)});
    case 6:
        return joined({century(t.first(2), currentJalaliYear), t});
    default:
        return {};
    }
}

QString stored_dsk_date(const QString &text, int currentJalaliYear)
{
    // Any non-digit separates here, so "65-05-09" is converted, whereas to_dsk_date would return
    // it unchanged.
    auto separator = [&text](qsizetype i) { return !text.at(i).isDigit(); };
    const QStringView t(text);
    if (t.size() == 8 && separator(2) && separator(5))
        return joined({century(t.first(2), currentJalaliYear), t.first(2), t.sliced(3, 2), t.sliced(6, 2)});
    if (t.size() == 10 && separator(4) && separator(7))
        return joined({t.first(4), t.sliced(5, 2), t.sliced(8, 2)});
    return text;
}

int current_jalali_year()
{
    const QDate today = QDate::currentDate();
    int jy = 0, jm = 0, jd = 0;
    TStoM::gregorian_to_jalali(today.year(), today.month(), today.day(), jy, jm, jd);
    return jy;
}

QString to_dsk_date(const QString &text)
{
    // Reads the clock at each call; a caller with many dates can get the year once and pass it in.
    return to_dsk_date(text, current_jalali_year());
}

namespace {

// Days of Esfand in a Jalali year: the day before 1 Farvardin of the next
// year, found through the Gregorian calendar (Nowruz falls on 19 to 22 March).
int esfandDays(int jy)
{
    // Jalali year jy + 1 begins in Gregorian year jy + 622. For 1403 the search starts at 19 March
    // 2025 and finds 1 Farvardin on the 21st; the day before is 30 Esfand, so the result is 30.
    const QDate march19(jy + 622, 3, 19);
    for (int i = 0; i < 5; ++i) {
        const QDate d = march19.addDays(i);
        int y = 0, m = 0, day = 0;
        TStoM::gregorian_to_jalali(d.year(), d.month(), d.day(), y, m, day);
        if (y == jy + 1 && m == 1 && day == 1) {
            const QDate before = d.addDays(-1);
            TStoM::gregorian_to_jalali(before.year(), before.month(), before.day(), y, m, day);
            return day;
        }
    }
    return 29;
}

} // namespace

bool valid_dsk_date(const QString &text)
{
    // Only ASCII digits pass, since number() subtracts '0' from each; Persian digits are refused.
    if (text.size() != 8 || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    auto number = [&text](int from, int length) {
        int n = 0;
        for (int i = from; i < from + length; ++i)
            n = n * 10 + (text.at(i).unicode() - u'0');
        return n;
    };
    const int year = number(0, 4);
    const int month = number(4, 2);
    const int day = number(6, 2);
    if (year < 1200 || month < 1 || month > 12 || day < 1)
        return false;
    // Months 1 to 6 have 31 days and 7 to 11 have 30; the costlier Esfand search runs only for
    // month 12.
    const int length = month <= 6 ? 31 : month <= 11 ? 30 : esfandDays(year);
    return day <= length;
}
