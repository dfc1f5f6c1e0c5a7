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

void InsuranceRows::append(const char *record, EmployeeRows &rows) const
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
    // Whole rials as the table mostly holds them, digits with no leading zero
    // and few enough to be exact, are the number's text as they stand.
    auto whole = [&](const Place &f) {
        const QByteArrayView v = raw(f);
        const bool digits = std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits && !v.isEmpty() && v.size() <= 15 && (v.front() != '0' || v.size() == 1)) {
            rows.latin1(v).next();
            return;
        }
        const bool plain = std::all_of(v.begin(), v.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
        double value = 0;
        if (plain && !v.isEmpty()) {
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
            if (ec == std::errc() && end == v.data() + v.size()) {
                rows.number(std::llround(value)).next();
                return;
            }
        }
        rows.number(std::llround(v.toDouble())).next();
    };
    // Names stay as the file holds them (Iran System text, a character for
    // each byte): decoding ten thousand of them costs more than the list; the
    // notes decode the few they show.
    rows.latin1(raw(m_no)).next().latin1(raw(m_code)).next();
    rows.latin1(raw(m_first)).latin1(QByteArrayView("\x1F", 1)).latin1(raw(m_last)).next();
    static_assert(nameSeparator == QChar(0x1F));
    whole(m_days);
    whole(m_wage);
    whole(m_insurable);
    rows.next().number(0).next(); // no account and no amount in an insurance list
}
