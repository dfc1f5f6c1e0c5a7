#include "bank/paymentlist.h"

#include <QStringList>
#include <utility>

using namespace Qt::Literals::StringLiterals;

QString rowProblemsMessage(const QString &title, const QStringList &problems)
{
    constexpr int shown = 50;
    QStringList lines{title};
    lines += problems.mid(0, shown);
    if (problems.size() > shown)
        lines << u"و %1 مورد ديگر"_s.arg(problems.size() - shown);
    return lines.join(u"\r\n"_s);
}

QString PaymentRow::where() const
{
    return u"کارگاه %1 ، رديف %2"_s.arg(site_code).arg(sheet_row);
}

void PaymentList::append(PaymentRow row)
{
    amt_sum += row.amt;
    ++cnt;
    list.append(std::move(row));
}

void PaymentList::clear()
{
    list.clear();
    leftOut.clear();
    amt_sum = 0;
    cnt = 0;
}

QString PaymentList::leftOutNote() const
{
    if (leftOut.isEmpty())
        return {};
    QStringList rows;
    for (const LeftOutRow &r : leftOut)
        rows << u"کارگاه %1 رديف %2"_s.arg(r.site_code).arg(r.sheet_row);
    return u"%1 کارمند با خالص پرداختي صفر يا منفي در فايل نيامده اند : "_s.arg(leftOut.size()) + rows.join(u" ، "_s);
}
