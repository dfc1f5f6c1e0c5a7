/*
 * Lays out payments as fixed-width text, a count and total line first and then one line per
 * payment, while textLayout describes those same lines field by field.
 */
#include "bank/mellatformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

QString MellatFormat::bankType() const
{
    return u"mellat"_s;
}

void MellatFormat::layout(const BankFileInput &in, BankText &out) const
{
    out.setEmployee(nullptr, u"سطر اول فايل"_s);
    out.z(QString::number(in.list.cnt), 10, bankfield::count());
    out.z(BankText::amount(in.list.amt_sum), 15, bankfield::amt_sum()).crlf();
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        out.z(r.acc_no(), 10, bankfield::acc_no()).z(BankText::amount(r.amt()), 15, bankfield::amount()).crlf();
    }
}

TextLayout MellatFormat::textLayout(const BankRow &) const
{
    using namespace readfield;
    TextLayout t;
    // These widths repeat those in layout and must change with them; both kinds of line are 10 +
    // 15 = 25 characters.
    t.header = {of(ReadField::Count, 10), of(ReadField::Total, 15)};
    t.row = {of(ReadField::AccountZ, 10), of(ReadField::Amount, 15)};
    return t;
}
