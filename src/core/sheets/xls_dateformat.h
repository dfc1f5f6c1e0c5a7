#pragma once

#include <QString>

// Whether a number format shows a date or a time: the built-in date and time
// formats by number, and any format code with day, month, year, hour or second
// letters outside quoted text, escapes and brackets ([h] and the like count).
bool isXlsDateFormat(int formatId, const QString &code, bool hasCode);
