/*
 * Writes a bank file of space-separated lines, a header and then one line per payment, and
 * describes the same lines for reading them back. check refuses an empty company account, which
 * would leave a gap in the header.
 */
#include "bank/eghtesadenovinformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

QString EghtesadeNovinFormat::bankType() const
{
    return u"eghtesade_novin"_s;
}

QStringList EghtesadeNovinFormat::bankFields() const
{
    return {u"ac_no"_s};
}

BankCheck EghtesadeNovinFormat::check(const BankFileInput &in) const
{
    if (in.bank.ac_no.trimmed().isEmpty())
        return {u"براي اين نوع فايل در بخش  معرفي بانک بايد حساب شرکت وارد شود"_s};
    return {};
}

void EghtesadeNovinFormat::layout(const BankFileInput &in, BankText &out) const
{
    // Payments of 1000 and 2500 from account 777 give "N 2 777 3500".
    out.text(u"N "_s + QString::number(in.list.cnt) + u' ' + in.bank.ac_no + u' ' + BankText::amount(in.list.amt_sum))
        .crlf();
    for (const PaymentRecord r : in.list)
        out.text(r.acc_no()).text(u" "_s + BankText::amount(r.amt())).crlf();
}

TextLayout EghtesadeNovinFormat::textLayout(const BankRow &) const
{
    using namespace readfield;
    TextLayout t;
    t.separated = true;
    // Follows the order layout writes; change both together.
    t.header = {literal(u"N"_s), of(ReadField::Count), of(ReadField::Digits, 0, u"حساب شرکت"_s), of(ReadField::Total)};
    t.row = {of(ReadField::Account), of(ReadField::Amount)};
    return t;
}
