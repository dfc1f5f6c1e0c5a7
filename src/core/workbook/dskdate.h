#pragma once

#include <QString>

// A date cell's text to the eight digits yyyymmdd of the insurance files:
// yy/mm/dd, yyyymmdd, yyyy/mm/dd (any separator) and yymmdd are understood;
// any other length gives the empty text. Digits, months and days are not checked.
// A two-digit year greater than the current Jalali year's last two digits is of
// the 1300s (a birth date 65/05/09 is 13650509), any other of the 1400s.
QString to_dsk_date(const QString &text, int currentJalaliYear);
// The same, against today's Jalali year.
QString to_dsk_date(const QString &text);

// Today's Jalali year.
int current_jalali_year();

// A date as other programs store it in the pair, yyyymmdd, yy/mm/dd or
// yyyy/mm/dd (any one separator), to eight characters yyyymmdd, the
// two-digit year's century as above; any other text comes back unchanged
// (and fails valid_dsk_date).
QString stored_dsk_date(const QString &text, int currentJalaliYear);

// True for eight digits yyyymmdd naming a real day of the Jalali calendar
// (30 Esfand only in a leap year).
bool valid_dsk_date(const QString &text);
