/*
 * Writes one 19-character line per payment, the account zero-filled to 7 and the amount to 12, and
 * describes the same two fields for the read-back, so both methods must change together.
 */
#include "bank/refahformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

QString RefahFormat::bankType() const
{
    return u"refah"_s;
}

void RefahFormat::layout(const BankFileInput &in, BankText &out) const
{
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        out.z(r.acc_no(), 7, bankfield::acc_no()).z(BankText::amount(r.amt()), 12, bankfield::amount()).crlf();
    }
}

TextLayout RefahFormat::textLayout(const BankRow &) const
{
    using namespace readfield;
    TextLayout t;
    t.row = {of(ReadField::AccountZ, 7), of(ReadField::Amount, 12)};
    return t;
}
