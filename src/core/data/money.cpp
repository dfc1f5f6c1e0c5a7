/*
 * Turns amounts into comma-grouped text, adding the minus sign after grouping so that it never
 * counts as a digit.
 */
#include "data/money.h"

#include <cmath>

namespace {

QString grouped(const QString &digits)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // For "1250000" commas fall where 6 and 3 digits remain: "1,250,000".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

} // namespace

QString formatRials(double amount)
{
    const QString out = grouped(QString::number(std::fabs(std::round(amount)), 'f', 0));
    // The sign is taken from the rounded amount: -0.4 shows as "0", not "-0".
    return std::round(amount) < 0 ? u'-' + out : out;
}

QString formatWholeRials(qint64 amount)
{
    // The magnitude as unsigned, so that the smallest qint64 has one too.
    const quint64 magnitude = amount < 0 ? 0 - quint64(amount) : quint64(amount);
    const QString out = grouped(QString::number(magnitude));
    return amount < 0 ? u'-' + out : out;
}
