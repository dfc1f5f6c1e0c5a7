/*
 * Writes and describes a space-separated bank file: a header, then numbered payment lines. Both
 * types share layout and textLayout and differ in the virtual account, which decides whether
 * blanks around the account are kept.
 */
#include "bank/mellatbonformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

QString MellatBonFormat::bankType() const
{
    return u"mellat_bon"_s;
}

void MellatBonFormat::layout(const BankFileInput &in, BankText &out) const
{
    // Here the total comes before the count: 1000 and 2500 on 14031129 give "O 14031129 3500 2 0
    // 248 0".
    out.text(u"O "_s + in.yyyymmdd + u' ' + BankText::amount(in.list.amt_sum) + u' ' + QString::number(in.list.cnt) +
             u" 0 248 0"_s)
        .crlf();
    int seq = 0;
    for (const PaymentRecord r : in.list) {
        // Raised before use, so the first line is 1.
        out.text(QString::number(++seq) + u' ').text(account(r.acc_no()));
        out.text(u' ' + BankText::amount(r.amt()) + u" 0"_s);
        out.crlf();
    }
}

QString AtmMellatFormat::bankType() const
{
    return u"ATM_mellat"_s;
}

TextLayout MellatBonFormat::textLayout(const BankRow &) const
{
    using namespace readfield;
    TextLayout t;
    t.separated = true;
    t.header = {literal(u"O"_s),      of(ReadField::Digits, 0, u"تاريخ"_s),
                of(ReadField::Total), of(ReadField::Count),
                literal(u"0"_s),      literal(u"248"_s),
                literal(u"0"_s)};
    t.row = {of(ReadField::Seq), of(ReadField::Account), of(ReadField::Amount), literal(u"0"_s)};
    return t;
}
