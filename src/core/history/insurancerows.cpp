#include "history/insurancerows.h"

#include <algorithm>
#include <charconv>
#include <cmath>

InsuranceRows::InsuranceRows(const QList<Field> &fields)
{
    // A name the table holds twice is found at its later place.
    const std::pair<const char *, Place *> wanted[] = {
        {"DSW_ID1", &m_no},  {"PER_NATCOD", &m_code}, {"DSW_FNAME", &m_first},    {"DSW_LNAME", &m_last},
        {"DSW_DD", &m_days}, {"DSW_MAH", &m_wage},    {"DSW_MASH", &m_insurable},
    };
    for (const Field &f : fields) {
        const QByteArray upper = f.name.toUpper();
        for (const auto &[name, place] : wanted) {
            if (upper == name)
                *place = {m_recordLength, f.length};
        }
        m_recordLength += f.length;
    }
}

OutputEmployee InsuranceRows::row(const char *record) const
{
    // A field's bytes, blanks and NULs trimmed from both ends.
    auto raw = [record](const Place &f) {
        if (f.offset < 0)
            return QByteArrayView();
        const char *from = record + f.offset, *to = from + f.length;
        auto blank = [](char c) { return c == ' ' || c == '\0' || (c >= '\t' && c <= '\r'); };
        while (from < to && blank(*from))
            ++from;
        while (to > from && blank(to[-1]))
            --to;
        return QByteArrayView(from, to - from);
    };
    // A plain decimal is read without Qt's general number parser (the same
    // value, correctly rounded either way); anything else goes through it.
    auto whole = [&](const Place &f) {
        const QByteArrayView v = raw(f);
        const bool plain = std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
        double value = 0;
        if (plain && !v.isEmpty()) {
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
            if (ec == std::errc() && end == v.data() + v.size())
                return std::llround(value);
        }
        return std::llround(v.toDouble());
    };
    // Names stay as the file holds them (Iran System text): decoding ten
    // thousand of them costs more than the list; the notes decode the few they show.
    auto text = [&](const Place &f) { return QString::fromLatin1(raw(f)); };
    auto names = [&](const Place &first, const Place &last) {
        const QByteArrayView a = raw(first), b = raw(last);
        QString out(a.size() + 1 + b.size(), Qt::Uninitialized);
        QChar *at = std::transform(a.begin(), a.end(), out.data(), [](char c) { return QLatin1Char(c); });
        *at++ = nameSeparator;
        std::transform(b.begin(), b.end(), at, [](char c) { return QLatin1Char(c); });
        return out;
    };
    OutputEmployee e;
    e.insurance_no = text(m_no);
    e.national_code = text(m_code);
    e.name = names(m_first, m_last);
    e.days = whole(m_days);
    e.monthly_wage = whole(m_wage);
    e.insurable = whole(m_insurable);
    return e;
}
