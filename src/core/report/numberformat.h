#pragma once

#include <QString>

// How a number prints: thousands separators, and a fixed or a largest number
// of decimals. Read from the format strings templates carry: "%2.0n" (separators,
// no decimals), ",0", ",0.#", ",0.###" (separators, at most 1 or 3 decimals),
// "0.00" (two decimals), "%2.2f" (two decimals, no separators).
class NumberFormat {
public:
    bool thousands = false;
    int minDecimals = 0;
    int maxDecimals = 0;
    QChar decimalPoint = u'.';
    QChar separator = u',';

    // Errors: `ok` false for a string that is no number format (the format is then plain).
    static NumberFormat parse(const QString &format, bool *ok = nullptr);
    // Numbers with no format: whole numbers as they are, others with up to six decimals.
    static NumberFormat plain();

    QString format(double value) const;
};
