/*
 * Lays out payments as fixed-width lines with a zero and blank tail, while textLayout describes
 * the same file with its opening bytes.
 */
#include "bank/mellatgorohiformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

QString MellatGorohiFormat::bankType() const
{
    return u"mellat_gorohi"_s;
}

void MellatGorohiFormat::layout(const BankFileInput &in, BankText &out) const
{
    out.setEmployee(nullptr, u"سطر اول فايل"_s);
    out.z(QString::number(in.list.cnt), 10, bankfield::count());
    out.z(BankText::amount(in.list.amt_sum), 15, bankfield::amt_sum()).crlf();
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        out.z(r.acc_no(), 10, bankfield::acc_no()).z(BankText::amount(r.amt()), 15, bankfield::amount());
        // Pads the payment line to 10 + 15 + 17 + 30 = 72 characters; the header line gets no
        // padding.
        out.repeat(u'0', 17).repeat(u' ', 30).crlf();
    }
}

TextLayout MellatGorohiFormat::textLayout(const BankRow &) const
{
    using namespace readfield;
    TextLayout t;
    // The UTF-8 byte-order mark, matching byteOrderMark() being true.
    t.start = QByteArray("\xEF\xBB\xBF");
    t.header = {of(ReadField::Count, 10), of(ReadField::Total, 15)};
    t.row = {of(ReadField::AccountZ, 10), of(ReadField::Amount, 15), zeros(17), spaces(30)};
    return t;
}
