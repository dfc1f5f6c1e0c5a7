/*
 * Writes each payment as a 25-character line, account 13, amount 10 and a fixed "+1", while
 * textLayout() names the same three fields in the same order, so a change to one needs the other.
 */
#include "bank/sepahformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

QString SepahFormat::bankType() const
{
    return u"sepah"_s;
}

void SepahFormat::layout(const BankFileInput &in, BankText &out) const
{
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        out.z(r.acc_no(), 13, bankfield::acc_no()).z(BankText::amount(r.amt()), 10, bankfield::amount());
        out.text(u"+1"_s).crlf();
    }
}

TextLayout SepahFormat::textLayout(const BankRow &) const
{
    using namespace readfield;
    TextLayout t;
    t.row = {of(ReadField::AccountZ, 13), of(ReadField::Amount, 10), literal(u"+1"_s)};
    return t;
}
