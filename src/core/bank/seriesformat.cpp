#include "bank/seriesformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

void SeriesFormat::rowLines(const BankFileInput &in, BankText &out)
{
    int seq = 0;
    for (const PaymentRow &r : in.list.list) {
        out.setEmployee(&r);
        out.z(QString::number(++seq), 5, bankfield::seq()).z(r.acc_no, 13, bankfield::acc_no());
        out.z(BankText::amount(r.amt), 15, bankfield::amount()).repeat(u'0', 15).crlf();
    }
}
