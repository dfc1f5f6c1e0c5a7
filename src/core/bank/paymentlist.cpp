#include "bank/paymentlist.h"

#include "base/apperror.h"

#include <QStringList>
#include <QtNumeric>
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
    qint64 sum = 0;
    if (qAddOverflow(amt_sum, row.amt, &sum))
        throw AppError(row.where() + u" : جمع مبالغ از بزرگترين عددي که فايل بانک مي گيرد بيشتر مي شود"_s);
    amt_sum = sum;
    ++cnt;
    list.append(std::move(row));
}

void PaymentList::clear()
{
    list.clear();
    leftOut.clear();
    detectedEnds.clear();
    amt_sum = 0;
    cnt = 0;
}

QString PaymentList::leftOutNote() const
{
    if (leftOut.isEmpty())
        return {};
    // A sheet of thousands of unpaid rows would make a message no one reads.
    constexpr qsizetype shown = 50;
    QStringList rows;
    for (qsizetype i = 0; i < leftOut.size() && i < shown; ++i)
        rows << u"کارگاه %1 رديف %2"_s.arg(leftOut.at(i).site_code).arg(leftOut.at(i).sheet_row);
    if (leftOut.size() > shown)
        rows << u"و %1 مورد ديگر"_s.arg(leftOut.size() - shown);
    return u"%1 کارمند با خالص پرداختي صفر يا منفي در فايل نيامده اند : "_s.arg(leftOut.size()) + rows.join(u" ، "_s);
}
