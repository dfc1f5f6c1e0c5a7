/*
 * Writes a header of sum and date, then a line per payment ending in that same date. textLayout()
 * describes both kinds of line for the read-back, so its widths must follow layout().
 */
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
    // The header is 23 + 6 = 29 characters, the length of a row as well.
    out.z(BankText::amount(in.list.amt_sum), 23, bankfield::amt_sum()).text(date).crlf();
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        // 10 + 13 and the date's 6 make 29.
        out.z(r.acc_no(), 10, bankfield::acc_no()).z(BankText::amount(r.amt()), 13, bankfield::amount());
        out.text(date).crlf();
    }
}

TextLayout TejaratFormat::textLayout(const BankRow &) const
{
    using namespace readfield;
    TextLayout t;
    t.header = {of(ReadField::Total, 23), of(ReadField::Digits, 6, u"تاريخ"_s)};
    t.row = {of(ReadField::AccountZ, 10), of(ReadField::Amount, 13), of(ReadField::Digits, 6, u"تاريخ"_s)};
    return t;
}
