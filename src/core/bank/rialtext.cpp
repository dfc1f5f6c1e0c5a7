/*
 * Turns an amount's text into a 64-bit integer in two steps: parseDecimal() splits it into sign,
 * digits and a power of ten, and readRials() applies that power, refusing a fraction or an
 * overflow. On every refusal value is left at 0.
 */
#include "bank/rialtext.h"

#include <QtNumeric>
#include <algorithm>

namespace {

struct Decimal {
    bool negative = false;
    QString digits;      // the integer and fraction digits, in order
    qint64 exponent = 0; // the power of ten of the last digit
};

bool parseDecimal(const QString &text, Decimal &d)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        d.negative = t.at(i++) == u'-';
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9') {
            d.digits += c;
            if (point)
                --d.exponent;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (d.digits.isEmpty())
        return false;
    if (i == t.size())
        return true;
    if (t.at(i) != u'e' && t.at(i) != u'E')
        return false;
    bool ok = false;
    const qint64 e = t.mid(i + 1).toLongLong(&ok);
    // toLongLong() skips leading blanks, so "1E 5" has to be refused here.
    if (!ok || t.mid(i + 1).startsWith(u' ') || e > 1000 || e < -1000)
        return false;
    // For "2.5E+6" the digits are 25 and the exponent becomes -1 + 6 = 5.
    d.exponent += e;
    return true;
}

} // namespace

RialText readRials(const QString &text, qint64 &value)
{
    value = 0;
    Decimal d;
    if (!parseDecimal(text, d))
        return RialText::NotNumber;
    QString digits = d.digits;
    if (d.exponent < 0) {
        // The cut never exceeds the digits there are: "0E-5" has one digit, loses it and still
        // reads as 0.
        const qsizetype cut = std::min<qsizetype>(-d.exponent, digits.size());
        for (qsizetype i = digits.size() - cut; i < digits.size(); ++i) {
            if (digits.at(i) != u'0')
                return RialText::Fraction;
        }
        digits.chop(cut);
    }
    qint64 v = 0;
    for (const QChar c : digits) {
        if (qMulOverflow(v, qint64(10), &v) || qAddOverflow(v, qint64(c.unicode() - u'0'), &v))
            return RialText::TooLarge;
    }
    // Zero ends the loop at once and any other value overflows by the 19th step, so a large
    // exponent costs little.
    for (qint64 e = 0; e < d.exponent && v != 0; ++e) {
        if (qMulOverflow(v, qint64(10), &v))
            return RialText::TooLarge;
    }
    // v is at most the largest qint64, so negating it cannot overflow.
    value = d.negative ? -v : v;
    return RialText::Whole;
}
