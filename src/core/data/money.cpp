#include "data/money.h"

#include <cmath>

QString formatRials(double amount)
{
    const QString digits = QString::number(std::fabs(std::round(amount)), 'f', 0);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return std::round(amount) < 0 ? u'-' + out : out;
}
