#include "history/monthcomparison.h"

#include "data/tdm.h"
#include "persian/codepage1256.h"
#include "persian/stom.h"

#include <QHash>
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

void add(QList<MonthComparison::Group> &groups, const QString &title, const QList<const OutputEmployee *> &rows,
         const std::function<QString(const OutputEmployee &)> &text)
{
    if (rows.isEmpty())
        return;
    MonthComparison::Group g{title, {}, int(rows.size())};
    for (const OutputEmployee *e : rows) {
        if (g.first.size() == MonthComparison::shown)
            break;
        g.first << text(*e);
    }
    groups.append(g);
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

MonthComparison MonthComparison::of(const QList<OutputEmployee> &before, const QList<OutputEmployee> &now,
                                    const QString &kind, const QString &oldYm, const QString &newYm)
{
    MonthComparison c;
    c.oldYm = oldYm;
    c.newYm = newYm;
    // Each key made once: ten thousand rows a side.
    QStringList beforeKeys, nowKeys;
    beforeKeys.reserve(before.size());
    nowKeys.reserve(now.size());
    for (const OutputEmployee &e : before)
        beforeKeys << e.key();
    for (const OutputEmployee &e : now)
        nowKeys << e.key();
    QHash<QString, const OutputEmployee *> old;
    old.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        old.insert(beforeKeys.at(i), &before.at(i));
    QHash<QString, const OutputEmployee *> current;
    current.reserve(now.size());
    for (qsizetype i = 0; i < now.size(); ++i)
        current.insert(nowKeys.at(i), &now.at(i));

    QList<const OutputEmployee *> gone, added, wage, days, account;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (!current.contains(beforeKeys.at(i)))
            gone << &before.at(i);
    const bool insurance = kind != outputkind::bank;
    const int fullBefore = jalaliMonthDays(oldYm);
    const int fullNow = jalaliMonthDays(newYm);
    QHash<const OutputEmployee *, const OutputEmployee *> previousOf;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const OutputEmployee &e = now.at(i);
        const OutputEmployee *p = old.value(nowKeys.at(i));
        if (!p) {
            added << &e;
            continue;
        }
        previousOf.insert(&e, p);
        if (insurance && (movedMuch(p->monthly_wage, e.monthly_wage) || movedMuch(p->insurable, e.insurable)))
            wage << &e;
        if (insurance && p->days >= fullBefore && e.days < fullNow)
            days << &e;
        // The bank is paid the digits: blanks or Persian digits around the same account change nothing.
        if (!insurance && latinDigits(p->account).trimmed() != latinDigits(e.account).trimmed())
            account << &e;
    }
    auto named = [insurance](const OutputEmployee &e) { return who(e, insurance); };
    add(c.groups, u"کارکنان ماه "_s + ymText(oldYm) + u" که در اين ماه نيستند"_s, gone, named);
    add(c.groups, u"کارکنان جديد"_s, added, named);
    add(c.groups, u"تغيير بيش از 30 درصد دستمزد ماهانه يا جمع مشمول"_s, wage, [&](const OutputEmployee &e) {
        const OutputEmployee *p = previousOf.value(&e);
        return named(e) + u" : "_s + QString::number(p->monthly_wage) + u" → "_s + QString::number(e.monthly_wage);
    });
    add(c.groups, u"روزهاي کارکرد کمتر از ماه کامل"_s, days, [&](const OutputEmployee &e) {
        return named(e) + u" : "_s + QString::number(previousOf.value(&e)->days) + u" → "_s + QString::number(e.days);
    });
    add(c.groups, u"شماره حساب تغيير کرده"_s, account, [&](const OutputEmployee &e) {
        return named(e) + u" : "_s + previousOf.value(&e)->account + u" → "_s + e.account;
    });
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
