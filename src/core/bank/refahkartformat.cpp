/*
 * Builds a file of 200-character records: a header, one record per payment, and a trailer with the
 * count and the sum. layout() writes the fields and textLayout() lists the same ones for the
 * read-back, so a width changed in one must change in the other. The branch code goes into the
 * records unpadded; check() tests its length, and layout() relies on that without testing again.
 */
#include "bank/refahkartformat.h"

#include "bank/banktext.h"
#include "bank/paymentlist.h"

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kRecordType = u"000013"_s;

// The first 20 characters shared by the header and the trailer record.
void recordStart(const QString &kind, const QString &branch, const BankFileInput &in, BankText &out)
{
    // With a branch of four this start is 26 characters: kind 2, branch 4, year 2, month 2, series
    // 2, date 8 and record type 6.
    out.text(kind + branch + BankText::yy(in.yyyymmdd) + BankText::mm(in.yyyymmdd));
    out.z(in.series.trimmed(), 2, bankfield::series()).text(in.yyyymmdd + kRecordType);
}
} // namespace

QString RefahKartFormat::bankType() const
{
    return u"refah_kart"_s;
}

QStringList RefahKartFormat::bankFields() const
{
    return {u"branch"_s, u"bank_file_seri"_s};
}

BankCheck RefahKartFormat::check(const BankFileInput &in) const
{
    const QString branch = in.bank.branch.trimmed();
    if (branch.isEmpty())
        return {u"براي بانک رفاه در قسمت معرفي بانک ها بايد کد شعبه ثبت شود"_s};
    // Every record is 200 characters only with a branch of four.
    if (branch.size() != 4)
        return {u"کد شعبه (branch) بانک رفاه در قسمت معرفي بانک ها بايد 4 حرف باشد : "_s + branch};
    return {};
}

QString RefahKartFormat::proposedName(const BankFileInput &in) const
{
    // Trimmed as in check() and layout(), so the name and the records carry the same code.
    return in.bank.branch.trimmed() + u".dat"_s;
}

void RefahKartFormat::layout(const BankFileInput &in, BankText &out) const
{
    const QString branch = in.bank.branch.trimmed();
    out.setEmployee(nullptr, u"سطر اول فايل"_s);
    recordStart(u"HR"_s, branch, in, out);
    // The start of 26, the 2 letters and 172 blanks make 200.
    out.text(u"DC"_s).repeat(u' ', 172).crlf();
    int seq = 0;
    for (const PaymentRecord r : in.list) {
        out.setEmployee(&r);
        // The increment comes first, so the first payment is number 1.
        out.text(u"DR"_s).z(QString::number(++seq), 8, bankfield::seq()).repeat(u' ', 40);
        out.text(u"N"_s + in.yyyymmdd).repeat(u' ', 40).z(BankText::amount(r.amt()), 18, bankfield::amount());
        out.text(u"3640"_s).s(r.acc_no(), 24, bankfield::acc_no()).s(r.kart_no(), 22, bankfield::kart_no());
        // The fields so far take 2 + 8 + 40 + 1 + 8 + 40 + 18 + 4 + 24 + 22 = 167 characters; 33
        // blanks fill the record to 200.
        out.repeat(u' ', 33).crlf();
    }
    out.setEmployee(nullptr, u"سطر آخر فايل"_s);
    recordStart(u"TR"_s, branch, in, out);
    out.repeat(u'0', 26).z(QString::number(in.list.cnt), 8, bankfield::count());
    out.z(BankText::amount(in.list.amt_sum), 18, bankfield::amt_sum());
    // The header and the trailer count as records too: 50 payments give 52. No crlf() follows,
    // which textLayout() states by setting lastLineEnded to false.
    out.z(QString::number(in.list.cnt + 2), 8, bankfield::count()).repeat(u' ', 114);
}

TextLayout RefahKartFormat::textLayout(const BankRow &) const
{
    using namespace readfield;
    TextLayout t;
    t.lastLineEnded = false;
    // Mirrors recordStart() without its kind, which is HR in the header and TR in the trailer.
    const QList<ReadField> start{of(ReadField::Digits, 4, u"کد شعبه"_s), of(ReadField::Digits, 2, u"سال"_s),
                                 of(ReadField::Digits, 2, u"ماه"_s),     of(ReadField::Digits, 2, u"سري فايل"_s),
                                 of(ReadField::Digits, 8, u"تاريخ"_s),   literal(u"000013"_s)};
    t.header = QList<ReadField>{literal(u"HR"_s)} + start + QList<ReadField>{literal(u"DC"_s), spaces(172)};
    t.row = {literal(u"DR"_s),
             of(ReadField::Seq, 8),
             spaces(40),
             literal(u"N"_s),
             of(ReadField::Digits, 8, u"تاريخ"_s),
             spaces(40),
             of(ReadField::Amount, 18),
             literal(u"3640"_s),
             of(ReadField::AccountS, 24),
             of(ReadField::CardS, 22),
             spaces(33)};
    t.trailer = QList<ReadField>{literal(u"TR"_s)} + start +
                QList<ReadField>{zeros(26), of(ReadField::Count, 8), of(ReadField::Total, 18),
                                 of(ReadField::Records, 8), spaces(114)};
    return t;
}
