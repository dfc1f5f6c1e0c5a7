/*
 * Holds the row lines and the read-back layout that derived formats share, so a width changed here
 * has to change in both functions and reaches each format that calls them.
 */
#include "bank/seriesformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

void SeriesFormat::rowLines(const BankFileInput &in, BankText &out)
{
    int seq = 0;
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        // Numbering starts at 1 for each file; 5 + 13 + 15 + 15 gives 48 characters.
        out.z(QString::number(++seq), 5, bankfield::seq()).z(r.acc_no(), 13, bankfield::acc_no());
        out.z(BankText::amount(r.amt()), 15, bankfield::amount()).repeat(u'0', 15).crlf();
    }
}

TextLayout SeriesFormat::seriesLayout(const QList<ReadField> &codes)
{
    using namespace readfield;
    TextLayout t;
    // The width of codes is the caller's choice; the 40 characters after it are fixed.
    t.header = codes + QList<ReadField>{of(ReadField::Digits, 4, u"سري فايل"_s), of(ReadField::Digits, 6, u"تاريخ"_s),
                                        of(ReadField::Total, 15), of(ReadField::Count, 5), zeros(10)};
    t.row = {of(ReadField::Seq, 5), of(ReadField::AccountZ, 13), of(ReadField::Amount, 15), zeros(15)};
    return t;
}
