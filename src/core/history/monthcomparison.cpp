#include "history/monthcomparison.h"

#include "data/tdm.h"
#include "persian/codepage1256.h"
#include "persian/stom.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The insurance number (else the national code) and the name; an insurance
// list's names are decoded from Iran System text here, for the few shown.
QString who(const OutputEmployee &e, bool dosName)
{
    const QString code = !e.insurance_no.isEmpty() ? e.insurance_no : e.national_code;
    QString name = e.name;
    if (dosName) {
        QStringList parts = name.split(nameSeparator);
        for (QString &part : parts)
            part = TStoM::dostowin(cp1256::decode(part.toLatin1())).trimmed();
        name = parts.join(u' ');
    }
    return (code + u' ' + name.trimmed()).trimmed();
}

bool movedMuch(qint64 before, qint64 now)
{
    if (before == now)
        return false;
    if (before == 0)
        return true;
    return std::abs(double(now - before)) > MonthComparison::wageShare * std::abs(double(before));
}

void add(QList<MonthComparison::Group> &groups, const QString &title, const QList<qsizetype> &rows,
         const std::function<QString(qsizetype)> &text)
{
    if (rows.isEmpty())
        return;
    MonthComparison::Group g{title, {}, int(rows.size())};
    for (const qsizetype row : rows) {
        if (g.first.size() == MonthComparison::shown)
            break;
        g.first << text(row);
    }
    groups.append(g);
}

bool asciiBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A number as the comparison reads it: Persian and Arabic-Indic digits as
// ASCII digits, blanks trimmed. Most values are plain ASCII and are trimmed
// where they lie; any other goes through the same folding as text, and its
// bytes are kept here for as long as the comparison needs them.
class Folding {
public:
    QByteArrayView operator()(QByteArrayView v)
    {
        if (std::all_of(v.begin(), v.end(), [](char c) { return uchar(c) < 0x80; })) {
            while (!v.isEmpty() && asciiBlank(v.front()))
                v = v.sliced(1);
            while (!v.isEmpty() && asciiBlank(v.back()))
                v.chop(1);
            return v;
        }
        m_kept.append(latinDigits(QString::fromUtf8(v)).trimmed().toUtf8());
        return m_kept.last();
    }

private:
    QList<QByteArray> m_kept; // moving an array keeps its bytes where they are
};

// Who a row is across months (OutputEmployee::key() on the row's bytes):
// the insurance number, else the national code, else the name.
struct Key {
    char kind = 0;
    QByteArrayView bytes;
    friend bool operator==(const Key &a, const Key &b) { return a.kind == b.kind && a.bytes == b.bytes; }
    friend size_t qHash(const Key &k, size_t seed = 0) { return qHash(k.bytes, seed ^ uchar(k.kind)); }
};

QList<Key> keysOf(const EmployeeRows &rows, Folding &fold)
{
    QList<Key> keys;
    keys.reserve(rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (const QByteArrayView insurance = fold(rows.value(r, EmployeeRows::InsuranceNo)); !insurance.isEmpty())
            keys.append({'i', insurance});
        else if (const QByteArrayView national = fold(rows.value(r, EmployeeRows::NationalCode)); !national.isEmpty())
            keys.append({'n', national});
        else
            keys.append({'m', rows.value(r, EmployeeRows::Name)});
    }
    return keys;
}

} // namespace

QString ymText(const QString &ym)
{
    return ym.size() == 6 ? ym.left(4) + u'/' + ym.mid(4) : ym;
}

int jalaliMonthDays(const QString &ym)
{
    const int month = ym.mid(4, 2).toInt();
    return month <= 6 ? 31 : month <= 11 ? 30 : 29;
}

MonthComparison MonthComparison::of(const EmployeeRows &before, const EmployeeRows &now, const QString &kind,
                                    const QString &oldYm, const QString &newYm)
{
    using F = EmployeeRows;
    MonthComparison c;
    c.oldYm = oldYm;
    c.newYm = newYm;
    // Each key made once, on the rows' own bytes: ten thousand rows a side.
    Folding fold;
    const QList<Key> beforeKeys = keysOf(before, fold);
    const QList<Key> nowKeys = keysOf(now, fold);
    QHash<Key, qsizetype> old; // a key found twice is the later row
    old.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        old.insert(beforeKeys.at(i), i);
    QSet<Key> current;
    current.reserve(now.size());
    for (const Key &k : nowKeys)
        current.insert(k);

    QList<qsizetype> gone, added, wage, days, account;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (!current.contains(beforeKeys.at(i)))
            gone << i;
    const bool insurance = kind != outputkind::bank;
    const int fullBefore = jalaliMonthDays(oldYm);
    const int fullNow = jalaliMonthDays(newYm);
    QList<qsizetype> previousOf(now.size(), -1);
    for (qsizetype i = 0; i < now.size(); ++i) {
        const qsizetype p = old.value(nowKeys.at(i), -1);
        if (p < 0) {
            added << i;
            continue;
        }
        previousOf[i] = p;
        if (insurance && (movedMuch(before.numberAt(p, F::MonthlyWage), now.numberAt(i, F::MonthlyWage)) ||
                          movedMuch(before.numberAt(p, F::Insurable), now.numberAt(i, F::Insurable))))
            wage << i;
        if (insurance && before.numberAt(p, F::Days) >= fullBefore && now.numberAt(i, F::Days) < fullNow)
            days << i;
        // The bank is paid the digits: blanks or Persian digits around the same account change nothing.
        if (!insurance && fold(before.value(p, F::Account)) != fold(now.value(i, F::Account)))
            account << i;
    }
    auto named = [insurance](const EmployeeRows &rows, qsizetype row) { return who(rows.at(row), insurance); };
    auto change = [&](qsizetype row, F::Field field) {
        const qsizetype p = previousOf.at(row);
        return named(now, row) + u" : "_s + before.textAt(p, field) + u" → "_s + now.textAt(row, field);
    };
    add(c.groups, u"کارکنان ماه "_s + ymText(oldYm) + u" که در اين ماه نيستند"_s, gone,
        [&](qsizetype row) { return named(before, row); });
    add(c.groups, u"کارکنان جديد"_s, added, [&](qsizetype row) { return named(now, row); });
    add(c.groups, u"تغيير بيش از 30 درصد دستمزد ماهانه يا جمع مشمول"_s, wage,
        [&](qsizetype row) { return change(row, F::MonthlyWage); });
    add(c.groups, u"روزهاي کارکرد کمتر از ماه کامل"_s, days, [&](qsizetype row) { return change(row, F::Days); });
    add(c.groups, u"شماره حساب تغيير کرده"_s, account, [&](qsizetype row) { return change(row, F::Account); });
    return c;
}

int MonthComparison::count() const
{
    int n = 0;
    for (const Group &g : groups)
        n += g.count;
    return n;
}

QStringList MonthComparison::lines() const
{
    if (groups.isEmpty())
        return {};
    QStringList out{u"مقايسه با ماه "_s + ymText(oldYm) + u" :"_s};
    for (const Group &g : groups) {
        out << g.title + u" ("_s + QString::number(g.count) + u") :"_s;
        for (const QString &line : g.first)
            out << u"  "_s + line;
        if (g.count > g.first.size())
            out << u"  و "_s + QString::number(g.count - g.first.size()) + u" مورد ديگر"_s;
    }
    return out;
}
