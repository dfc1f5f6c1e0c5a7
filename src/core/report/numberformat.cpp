#include "report/numberformat.h"

#include <QRegularExpression>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// "%2.0n", "%.2f", "%n": printf-like, n with separators.
bool parsePrintf(const QString &f, NumberFormat &out)
{
    static const QRegularExpression re(u"^%-?\\d*(?:\\.(\\d+))?([nfdNFD])$"_s);
    const QRegularExpressionMatch m = re.match(f);
    if (!m.hasMatch())
        return false;
    const QChar kind = m.captured(2).at(0).toLower();
    const int decimals = m.captured(1).isEmpty() ? (kind == u'd' ? 0 : 2) : m.captured(1).toInt();
    out.thousands = kind == u'n';
    out.minDecimals = out.maxDecimals = kind == u'd' ? 0 : qMin(decimals, 9);
    return true;
}

// ",0", "#,##0.00", ",0.###": a picture of digits.
bool parsePicture(const QString &f, NumberFormat &out)
{
    static const QRegularExpression re(u"^[#0,]*0?(?:\\.(0*)(#*))?$"_s);
    const QRegularExpressionMatch m = re.match(f);
    if (f.isEmpty() || !m.hasMatch())
        return false;
    out.thousands = f.contains(u',');
    out.minDecimals = int(m.captured(1).size());
    out.maxDecimals = qMin(out.minDecimals + int(m.captured(2).size()), 9);
    return true;
}

QString groupThousands(const QString &digits, QChar separator)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

} // namespace

NumberFormat NumberFormat::parse(const QString &format, bool *ok)
{
    NumberFormat f;
    const QString t = format.trimmed();
    const bool good = parsePrintf(t, f) || parsePicture(t, f);
    if (!good)
        f = plain();
    if (ok)
        *ok = good;
    return f;
}

NumberFormat NumberFormat::plain()
{
    NumberFormat f;
    f.maxDecimals = 6;
    return f;
}

QString NumberFormat::format(double value) const
{
    if (!std::isfinite(value))
        return {};
    // Rounded half away from zero at the last decimal kept, as an office rounds.
    const double scale = std::pow(10.0, maxDecimals);
    double rounded = std::round(std::fabs(value) * scale) / scale;
    QString text = QString::number(rounded, 'f', maxDecimals);
    QString whole = text.section(u'.', 0, 0);
    QString fraction = text.section(u'.', 1);
    while (fraction.size() > minDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    if (thousands)
        whole = groupThousands(whole, separator);
    QString out = (value < 0 && rounded != 0) ? u"-"_s + whole : whole;
    if (!fraction.isEmpty())
        out += decimalPoint + fraction;
    return out;
}
