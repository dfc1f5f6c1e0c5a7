#include "bank/tejaratformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

QString TejaratFormat::bankType() const
{
    return u"tejarat"_s;
}

void TejaratFormat::layout(const BankFileInput &in, BankText &out) const
{
    const QString date = BankText::yymmdd(in.yyyymmdd);
    out.setEmployee(nullptr, u"سطر اول فايل"_s);
    out.z(BankText::amount(in.list.amt_sum), 23, bankfield::amt_sum()).text(date).crlf();
    for (const PaymentRow &r : in.list.list) {
        out.setEmployee(&r);
        out.z(r.acc_no, 10, bankfield::acc_no()).z(BankText::amount(r.amt), 13, bankfield::amount());
        out.text(date).crlf();
    }
}
